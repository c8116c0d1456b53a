// The button against the real API: what its face holds after each event (the
// skin's frame pieces, the gradient between them), the focus a press brings,
// the clicks it raises, the cursor poll, its stored properties, and the skins
// it takes from the program's resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Command_win32.h"
#include "handles_win32.h"
#include "twips.h"
#include "test_form_win32.h"

namespace {

// Skin i: red 0x10 + 0x20 i (no gradient colour is that dark), green 4 x,
// blue 10 y, so that each face pixel says which skin pixel it came from.
COLORREF SkinPixel(int skin, int x, int y) {
    return RGB(0x10 + 0x20 * skin, 4 * x, 10 * y);
}

std::shared_ptr<const CommandSkins> MadeSkins(std::optional<CommandSkin> missing = {}) {
    std::array<forms::PicturePtr, kCommandSkinCount> pictures;
    for (int i = 0; i < kCommandSkinCount; ++i) {
        if (missing && static_cast<int>(*missing) == i) {
            continue;
        }
        std::vector<std::uint32_t> px(kSkinWidthPixels * kSkinHeightPixels);
        for (int y = 0; y < kSkinHeightPixels; ++y) {
            for (int x = 0; x < kSkinWidthPixels; ++x) {
                COLORREF c = SkinPixel(i, x, y);
                px[static_cast<std::size_t>(y * kSkinWidthPixels + x)] =
                    (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        }
        pictures[static_cast<std::size_t>(i)] =
            forms::Picture::FromPixels(kSkinWidthPixels, kSkinHeightPixels, px.data());
    }
    return std::make_shared<const CommandSkins>(std::move(pictures));
}

// Which skin the face's four corner pixels come from, or -1. The outermost
// pixels are the skin's own at any resolution.
int FaceSkin(Command& c) {
    const int w = c.ScaleWidth(), h = c.ScaleHeight();
    for (int skin = 0; skin < kCommandSkinCount; ++skin) {
        bool all = true;
        for (auto [fx, fy, sx, sy] :
             {std::array<int, 4>{0, 0, 0, 0},
              {w - 1, 0, kSkinWidthPixels - 1, 0},
              {0, h - 1, 0, kSkinHeightPixels - 1},
              {w - 1, h - 1, kSkinWidthPixels - 1, kSkinHeightPixels - 1}}) {
            all = all && GetPixel(c.Dc(), fx, fy) == SkinPixel(skin, sx, sy);
        }
        if (all) {
            return skin;
        }
    }
    return -1;
}

int Skin(CommandSkin s) {
    return static_cast<int>(s);
}

// Runs the message loop until `done` or the time is up; false on time out.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

forms::PropertyBag Stored(const char* caption, bool enabled) {
    forms::PropertyBag bag;
    bag.Write("Caption", caption, "Command");
    bag.WriteBool("Enabled", enabled, true);
    return bag;
}

struct CommandContract : ::testing::Test {
    TestForm form{L"Command contract", 300, 200};
    std::unique_ptr<Command> button;
    int clicks = 0;

    void Make(std::optional<forms::PropertyBag> stored,
              std::shared_ptr<const CommandSkins> skins = MadeSkins()) {
        button = std::make_unique<Command>(form, std::move(stored), std::move(skins));
        button->MoveTwips(600, 600, 1095, 375);
        button->Click = [this] { ++clicks; };
        form.Show();
        button->Initialize();
    }
    void TearDown() override {
        button.reset();
        form.Unload();
    }
};

} // namespace

// At 96 dpi (and again at 120 in a prefix of its own): each of the eight
// pieces lies where the face's geometry puts it, its first and last pixels
// the first and last of its part of the skin; between them only the gradient.
TEST_F(CommandContract, FaceIsTheSkinsFrameAroundTheGradient) {
    Make(Stored("OK", true));
    const double tpp = button->TwipsPerPixelX();
    if (const char* wanted = std::getenv("ORVANEL_EXPECT_DPI")) {
        ASSERT_DOUBLE_EQ(tpp, 1440.0 / std::atoi(wanted));
    }
    const int w = button->ScaleWidth(), h = button->ScaleHeight();
    EXPECT_EQ(w, forms::TwipsToPixels(1095, tpp));
    EXPECT_EQ(h, forms::TwipsToPixels(375, tpp));
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Normal));
    HDC dc = button->Dc();
    const auto pieces = SkinPiecesInPixels(1095, 375, tpp);
    int covered = 0;
    for (const SkinPiecePixels& p : pieces) {
        const PixelRect& d = p.dest;
        const PixelRect& s = p.source;
        EXPECT_EQ(GetPixel(dc, d.x, d.y), SkinPixel(0, s.x, s.y));
        EXPECT_EQ(GetPixel(dc, d.x + d.width - 1, d.y + d.height - 1),
                  SkinPixel(0, s.x + s.width - 1, s.y + s.height - 1));
        covered += d.width * d.height;
    }
    // The frame covers the whole border and nothing more.
    const int inner = (w - 2 * pieces[0].dest.width) * (h - 2 * pieces[0].dest.height);
    EXPECT_EQ(covered, w * h - inner);
    // Inside the frame only the gradient: white at the top to (198, 197, 215)
    // at the bottom, the same across a row.
    auto about = [](COLORREF c, int r, int g, int b) {
        return std::abs(GetRValue(c) - r) <= 3 && std::abs(GetGValue(c) - g) <= 3 &&
               std::abs(GetBValue(c) - b) <= 3;
    };
    const int frame = pieces[0].dest.height;
    for (int y = frame; y < h - frame; ++y) {
        const double f = y / static_cast<double>(h - 1);
        const int r = static_cast<int>(255 + (198 - 255) * f + 0.5);
        const int g = static_cast<int>(255 + (197 - 255) * f + 0.5);
        const int b = static_cast<int>(255 + (215 - 255) * f + 0.5);
        for (int x : {frame, w / 2, w - frame - 1}) {
            EXPECT_TRUE(about(GetPixel(dc, x, y), r, g, b))
                << x << "," << y << " " << std::hex << GetPixel(dc, x, y);
        }
    }
}

TEST_F(CommandContract, EventsShowTheirSkinsAndRaiseClick) {
    Make(Stored("OK", true));
    HWND h = button->Hwnd();
    struct Step {
        const char* what;
        std::function<void()> act;
        CommandSkin skin;
        std::uint8_t state;
        int clicks;
        bool focused;
    } steps[] = {
        {"hover", [&] { SendMessageW(h, WM_MOUSEMOVE, 0, At(10, 2)); }, CommandSkin::HighLight, 2,
         0, false},
        // A right click over the control: no focus, no paint, a click.
        {"right click",
         [&] {
             SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 2));
             SendMessageW(h, WM_RBUTTONUP, 0, At(10, 2));
         },
         CommandSkin::HighLight, 2, 1, false},
        // The left press brings the focus: Pressed, state 4.
        {"press", [&] { SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 2)); },
         CommandSkin::Pressed, 4, 1, true},
        {"release", [&] { SendMessageW(h, WM_LBUTTONUP, 0, At(10, 2)); },
         CommandSkin::HighLightSelect, 4, 2, true},
        // Over the caption (the middle of the face) is over the control.
        {"press on the caption", [&] { SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(36, 12)); },
         CommandSkin::Pressed, 4, 2, true},
        {"release on the caption", [&] { SendMessageW(h, WM_LBUTTONUP, 0, At(36, 12)); },
         CommandSkin::HighLightSelect, 4, 3, true},
        {"focus away", [&] { SetFocus(form.Hwnd()); }, CommandSkin::Normal, 1, 3, false},
        {"focus back", [&] { button->SetFocus(); }, CommandSkin::Selected, 3, 3, true},
        // State 3 keeps back the click.
        {"release while selected", [&] { SendMessageW(h, WM_LBUTTONUP, 0, At(10, 2)); },
         CommandSkin::Selected, 3, 3, true},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(FaceSkin(*button), Skin(s.skin)) << s.what;
        EXPECT_EQ(button->State().ButtonState(), s.state) << s.what;
        EXPECT_EQ(clicks, s.clicks) << s.what;
        EXPECT_EQ(GetFocus() == h, s.focused) << s.what;
    }
}

TEST_F(CommandContract, DisabledShowsDisableAndIgnoresEverything) {
    Make(Stored("OK", false));
    HWND h = button->Hwnd();
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Disable));
    SendMessageW(h, WM_MOUSEMOVE, 0, At(10, 10));
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    SendMessageW(h, WM_LBUTTONUP, 0, At(10, 10));
    // It took the focus (the platform's), and ignored it.
    EXPECT_EQ(GetFocus(), h);
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Disable));
    EXPECT_EQ(button->State().ButtonState(), 1);
    EXPECT_EQ(clicks, 0);
    // Enabled from the program: Normal at once.
    button->SetEnabled(kTrue16);
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Normal));
}

TEST_F(CommandContract, PollTurnsHoverBackWhenTheCursorHasGone) {
    Make(Stored("OK", true));
    RECT r{};
    GetWindowRect(button->Hwnd(), &r);
    // The cursor over the caption, in the middle: still over the control.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(button->Hwnd(), WM_MOUSEMOVE, 0, At(36, 12));
    ASSERT_EQ(button->State().ButtonState(), 2);
    PumpFor(400);
    EXPECT_EQ(button->State().ButtonState(), 2);
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::HighLight));

    // Onto the form: the control hears nothing of it but through its poll.
    SetCursorPos(r.right + 60, r.bottom + 60);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil([&] { return button->State().ButtonState() == 1; }, 5000));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("poll turned hover back after %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Normal));
}

TEST_F(CommandContract, MissingSkinLeavesTheGradientAndABlackCaption) {
    forms::PropertyBag stored = Stored("OK", true);
    stored.WriteLong("FontColour", 255, 0);
    Make(stored, MadeSkins(CommandSkin::Normal));
    EXPECT_EQ(FaceSkin(*button), -1);
    EXPECT_EQ(GetPixel(button->Dc(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(button->State().ButtonState(), 1);
    // The stored red did not survive the failed repaint.
    forms::PropertyBag saved = button->SaveProperties();
    EXPECT_FALSE(saved.Contains("FontColour"));
}

TEST_F(CommandContract, StoredPropertiesRoundTripThroughTheLayout) {
    forms::PropertyBag stored = Stored("\xE8\xA8\xAD\xE5\xAE\x9A", true); // 設定
    stored.WriteLong("FontColour", 0x123456, 0);
    stored.WriteLong("Visible", 0, 1);
    Make(stored);
    EXPECT_EQ(button->Caption(), L"\x8A2D\x5B9A");
    EXPECT_EQ(button->Visible(), 0);
    EXPECT_EQ(button->SaveProperties(), stored);

    // A caption of exactly "Command" is not kept: it comes back "Command1".
    button->SetCaption(L"Command");
    const std::string text = button->SaveProperties().ToText();
    EXPECT_EQ(text.find("Caption"), std::string::npos) << text;
    auto again = forms::PropertyBag::FromText(text);
    ASSERT_TRUE(again);
    Command second(form, *again, MadeSkins());
    EXPECT_EQ(second.Caption(), L"Command1");
    EXPECT_EQ(second.Visible(), 0);
    EXPECT_EQ(second.FontColour(), 0x123456);
}

TEST_F(CommandContract, FreshInstanceStartsDisabledUntilEnabledIsRead) {
    Make(std::nullopt);
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Disable));
    EXPECT_EQ(button->State().FirstRun(), 0);
    EXPECT_EQ(button->Enabled(), kTrue16);
    EXPECT_EQ(FaceSkin(*button), Skin(CommandSkin::Normal));
    EXPECT_EQ(button->State().FirstRun(), 1);
}

namespace {} // namespace

// The program's own resources hold the six skins by their ids: each the same
// picture as the generator's file of its name, loaded once for all buttons.
TEST(CommandSkinSet, FromResourcesByIdAsTheGeneratorDrewThem) {
    const auto fromResources = CommandSkins::FromResources();
    const auto fromFiles = CommandSkins::FromFolder(ORVANEL_PICTURE_DIR);
    for (int i = 0; i < kCommandSkinCount; ++i) {
        const auto skin = static_cast<CommandSkin>(i);
        const forms::PicturePtr& mine = fromResources->Get(skin);
        const forms::PicturePtr& file = fromFiles->Get(skin);
        ASSERT_TRUE(mine) << CommandSkinName(skin);
        ASSERT_TRUE(file) << CommandSkinName(skin);
        EXPECT_EQ(mine->Width(), kSkinWidthPixels);
        EXPECT_EQ(mine->Height(), kSkinHeightPixels);
        EXPECT_EQ(PicturePixels(*mine), PicturePixels(*file)) << CommandSkinName(skin);
    }
    // The six differ, so a skin under another's id would show.
    for (int i = 1; i < kCommandSkinCount; ++i) {
        EXPECT_NE(PicturePixels(*fromFiles->Get(static_cast<CommandSkin>(i))),
                  PicturePixels(*fromFiles->Get(static_cast<CommandSkin>(i - 1))));
    }
    EXPECT_EQ(CommandSkins::FromResources(), fromResources);
}
