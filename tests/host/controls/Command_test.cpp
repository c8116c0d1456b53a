// The skinned button's controller over a recording platform: the state machine
// over sequences of events, the properties and their side effects, the stored
// properties, and the face's geometry and colours.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "recording_command.h"
#include "twips.h"

namespace {

using Log = std::vector<std::string>;

// Runs a script of events separated by blanks:
//   move        mouse move over the control
//   down1 up1   press and release of a button (1 left, 2 right, 4 middle)
//   focus blur  focus gained and lost
//   off over    a poll tick with the cursor off or over the control
//   init        the container's Initialize
//   space space-up  Space pressed and released; enter  Enter pressed
//   action      a screen reader's default action
void Play(CommandController& c, RecordingCommand& p, const std::string& script) {
    std::istringstream in(script);
    std::string event;
    while (in >> event) {
        if (event == "move") {
            c.OnMouseMove(0);
        } else if (event.rfind("down", 0) == 0) {
            c.OnMouseDown(std::stoi(event.substr(4)));
        } else if (event.rfind("up", 0) == 0) {
            c.OnMouseUp(std::stoi(event.substr(2)));
        } else if (event == "focus") {
            c.OnGotFocus();
        } else if (event == "blur") {
            c.OnLostFocus();
        } else if (event == "off" || event == "over") {
            p.cursorOver = event == "over";
            c.OnPollTick();
        } else if (event == "init") {
            c.Initialize();
        } else if (event == "space" || event == "enter") {
            c.OnKeyDown(event == "space" ? forms::Key::Space : forms::Key::Enter);
        } else if (event == "space-up") {
            c.OnKeyUp(forms::Key::Space);
        } else if (event == "action") {
            c.OnDefaultAction();
        } else {
            FAIL() << "unknown event " << event;
        }
    }
}

struct CommandTest : ::testing::Test {
    RecordingCommand platform;
    CommandController button{platform};

    // A control as the dialog has it: read from its layout (all defaults),
    // sized, and initialised.
    void MakeLive() {
        button.ReadProperties(forms::PropertyBag());
        button.OnResize();
        button.Initialize();
        platform.log.clear();
        platform.changed.clear();
    }
};

} // namespace

TEST_F(CommandTest, StateMachineOverSequencesOfEvents) {
    struct Case {
        const char* script;
        Log expected;
        std::uint8_t state;
    };
    const Case cases[] = {
        // A click: hover, the press brings the focus, the press, the release.
        {"move focus down1 up1",
         {"paint HighLight", "paint Pressed", "paint Pressed", "paint HighLightSelect", "Click"},
         4},
        // Press, drag off (the poll turns 4 into 3), drag back, release: no click.
        {"move focus down1 off move up1",
         {"paint HighLight", "paint Pressed", "paint Pressed", "paint Selected"},
         3},
        // The same, released off the control, and the mouse then comes back.
        {"move focus down1 off up1 move",
         {"paint HighLight", "paint Pressed", "paint Pressed", "paint Selected",
          "paint HighLightSelect"},
         4},
        // Right or middle click over the control: the press does nothing, the
        // release clicks, in state 2 and in state 4.
        {"move down2 up2", {"paint HighLight", "Click"}, 2},
        {"move down4 up4", {"paint HighLight", "Click"}, 2},
        {"focus move down2 up2", {"paint Selected", "paint HighLightSelect", "Click"}, 4},
        // A release in state 1 clicks; a left release in state 2 repaints Normal.
        {"up1", {"Click"}, 1},
        {"up2", {"Click"}, 1},
        {"move up1", {"paint HighLight", "paint Normal", "Click"}, 2},
        // Only state 3 suppresses the click.
        {"focus up1", {"paint Selected"}, 3},
        {"focus up2", {"paint Selected"}, 3},
        // Tab in and out.
        {"focus", {"paint Selected"}, 3},
        {"focus blur", {"paint Selected", "paint Normal"}, 1},
        {"blur", {}, 1},
        // Hover comes and goes; the poll repaints only on a change.
        {"move move over over", {"paint HighLight"}, 2},
        {"move off off", {"paint HighLight", "paint Normal"}, 1},
        {"off", {}, 1},
        {"focus move off", {"paint Selected", "paint HighLightSelect", "paint Selected"}, 3},
        // Focus arriving while hovered shows Pressed.
        {"move focus", {"paint HighLight", "paint Pressed"}, 4},
        {"move focus blur", {"paint HighLight", "paint Pressed", "paint Normal"}, 1},
        // A left press shows Pressed but leaves the state; the release in state 1
        // neither repaints nor keeps a click back.
        {"down1 up1", {"paint Pressed", "Click"}, 1},
        // The held button keeps hover from coming back on a focused control.
        {"focus down1 move", {"paint Selected", "paint Pressed"}, 3},
    };
    for (const Case& c : cases) {
        RecordingCommand p;
        CommandController b(p);
        b.ReadProperties(forms::PropertyBag());
        b.Initialize();
        p.log.clear();
        Play(b, p, c.script);
        EXPECT_EQ(p.log, c.expected) << c.script;
        EXPECT_EQ(b.ButtonState(), c.state) << c.script;
    }
}

TEST_F(CommandTest, SpacePressesWhileHeldAndClicksOnItsRelease) {
    struct Case {
        const char* script;
        Log expected;
        bool enabled;
    };
    const Case cases[] = {
        {"focus space space-up",
         {"paint Selected", "paint Pressed", "paint Selected", "Click"},
         true},
        // Held, the key repeats: one press, one click.
        {"focus space space space space-up",
         {"paint Selected", "paint Pressed", "paint Selected", "Click"},
         true},
        // Hovered as well: the release shows hover and focus.
        {"move focus space space-up",
         {"paint HighLight", "paint Pressed", "paint Pressed", "paint HighLightSelect", "Click"},
         true},
        // The focus leaves while Space is held: no click.
        {"focus space blur space-up", {"paint Selected", "paint Pressed", "paint Normal"}, true},
        // A release without its press (the press went to another control).
        {"focus space-up", {"paint Selected"}, true},
        // Enter is the form's, not the button's.
        {"focus enter", {"paint Selected"}, true},
        {"action", {"Click"}, true},
        // Disabled: keys and the default action do nothing.
        {"focus space space-up enter action", {}, false},
    };
    for (const Case& c : cases) {
        RecordingCommand p;
        CommandController b(p);
        b.ReadProperties(forms::PropertyBag());
        b.Initialize();
        b.SetEnabled(c.enabled ? kTrue16 : kFalse16);
        p.log.clear();
        Play(b, p, c.script);
        EXPECT_EQ(p.log, c.expected) << c.script;
    }
}

TEST_F(CommandTest, OnlyAnEnabledButtonIsATabStop) {
    MakeLive();
    EXPECT_TRUE(platform.tabStop);
    button.SetEnabled(kFalse16);
    EXPECT_FALSE(platform.tabStop);
    button.SetEnabled(kTrue16);
    EXPECT_TRUE(platform.tabStop);
}

TEST_F(CommandTest, BeforeInitializeStateIsZeroAndThereIsNoPoll) {
    struct Case {
        const char* script;
        Log expected;
        std::uint8_t state;
    };
    const Case cases[] = {
        {"move", {}, 0},
        {"move move", {}, 0},
        {"focus", {"paint Selected"}, 3},
        {"blur", {"paint Normal"}, 1},
        {"up1", {"Click"}, 0},
        {"down1 up1", {"paint Pressed", "Click"}, 0},
        // The container starts the poll.
        {"init", {"poll 100"}, 1},
        {"init move", {"poll 100", "paint HighLight"}, 2},
    };
    for (const Case& c : cases) {
        RecordingCommand p;
        CommandController b(p);
        b.ReadProperties(forms::PropertyBag());
        p.log.clear();
        EXPECT_EQ(b.ButtonState(), 0);
        Play(b, p, c.script);
        EXPECT_EQ(p.log, c.expected) << c.script;
        EXPECT_EQ(b.ButtonState(), c.state) << c.script;
        EXPECT_EQ(p.pollMs.has_value(), std::string(c.script).rfind("init", 0) == 0) << c.script;
    }
}

TEST_F(CommandTest, DisabledIgnoresFocusAndMouseWhileThePollRuns) {
    MakeLive();
    Play(button, platform, "move");
    button.SetEnabled(kFalse16);
    EXPECT_EQ(platform.log, (Log{"paint HighLight", "paint Disable", "caption greyed"}));
    EXPECT_FALSE(platform.captionEnabled);
    platform.log.clear();

    Play(button, platform, "off focus move down1 up1 up2 blur off over move focus");
    EXPECT_EQ(platform.log, Log{});
    EXPECT_EQ(button.ButtonState(), 2);
    EXPECT_FALSE(button.MouseHeld());
    // The poll kept asking where the cursor is.
    EXPECT_EQ(platform.cursorQueries, 3);
    EXPECT_EQ(platform.pollMs, 100);

    // Enabled again: Normal at once, and the next change paints as usual.
    button.SetEnabled(kTrue16);
    Play(button, platform, "off");
    EXPECT_EQ(platform.log, (Log{"paint Normal", "caption enabled", "paint Normal"}));
    EXPECT_EQ(button.ButtonState(), 1);
}

TEST_F(CommandTest, GradientFollowsHoverAndKeepsItsDirectionInState4) {
    auto topIsShade = [&] { return platform.lastFace->gradient[0].red == 0xC600; };
    MakeLive();
    Play(button, platform, "move");
    EXPECT_TRUE(button.HoverGradient());
    EXPECT_TRUE(topIsShade());
    Play(button, platform, "focus"); // state 4 from hover: still reversed
    EXPECT_TRUE(topIsShade());
    Play(button, platform, "off"); // state 3
    EXPECT_FALSE(topIsShade());
    Play(button, platform, "move"); // state 4 from focus: normal
    EXPECT_EQ(button.ButtonState(), 4);
    EXPECT_FALSE(button.HoverGradient());
    EXPECT_FALSE(topIsShade());
}

TEST_F(CommandTest, FreshInstanceIsTurnedOnByTheFirstReadOfEnabled) {
    // No stored properties: nothing is read, and the resize paints Disable.
    EXPECT_EQ(button.FirstRun(), 0);
    EXPECT_EQ(button.EnabledFlag(), kFalse16);
    button.OnResize();
    EXPECT_EQ(platform.log, (Log{"paint Disable", "caption greyed"}));
    platform.log.clear();

    // The repaint at the start of the first read finds the control disabled.
    EXPECT_EQ(button.GetEnabled(), kTrue16);
    EXPECT_EQ(platform.log, (Log{"paint Normal", "caption enabled"}));
    EXPECT_EQ(button.FirstRun(), 1);
    EXPECT_TRUE(platform.changed.empty());

    platform.log.clear();
    EXPECT_EQ(button.GetEnabled(), kTrue16);
    EXPECT_EQ(platform.log, (Log{"paint Normal", "caption enabled"}));
}

TEST_F(CommandTest, WhileFirstRunIsZeroEveryRepaintBlackensTheCaption) {
    button.SetEnabled(kTrue16); // FirstRun stays 0
    platform.log.clear();
    button.SetFontColour(0x0000FF);
    EXPECT_EQ(platform.log, (Log{"colour 255", "caption enabled", "colour 0", "paint Normal"}));
    EXPECT_EQ(platform.colour, 0);
    EXPECT_EQ(platform.changed, (std::vector<std::string>{"Enabled", "FontColour"}));

    // The getter hands out the colour it found before its repaint.
    platform.colour = 0x00FF00;
    EXPECT_EQ(button.GetFontColour(), 0x00FF00);
    EXPECT_EQ(platform.colour, 0);
}

TEST_F(CommandTest, PropertiesAndTheirSideEffects) {
    MakeLive();
    struct Case {
        const char* what;
        std::function<void()> act;
        Log expected;
        std::vector<std::string> changed;
    };
    // A getter's value is checked inside its row.
    const Case cases[] = {
        // Visible switches the background, not the control's visibility.
        {"Visible 0", [&] { button.SetVisible(0); }, {"back 0"}, {"Visible"}},
        {"Visible get transparent", [&] { EXPECT_EQ(button.GetVisible(), 0); }, {}, {}},
        {"Visible 7",
         [&] { button.SetVisible(7); },
         {"back 1", "caption enabled", "paint Normal"},
         {"Visible"}},
        {"Visible get opaque",
         [&] { EXPECT_EQ(button.GetVisible(), 255); },
         {"caption enabled", "paint Normal"},
         {}},
        {"FontColour",
         [&] { button.SetFontColour(0x123456); },
         {"colour 1193046", "caption enabled", "paint Normal"},
         {"FontColour"}},
        {"FontColour system colour",
         [&] { button.SetFontColour(static_cast<std::int32_t>(0x80000012u)); },
         {"colour -2147483630", "caption enabled", "paint Normal"},
         {"FontColour"}},
        // A colour the label refuses: repaint only, not changed.
        {"FontColour refused",
         [&] { button.SetFontColour(0x01000000); },
         {"caption enabled", "paint Normal"},
         {}},
        {"FontColour get",
         [&] { EXPECT_EQ(button.GetFontColour(), static_cast<std::int32_t>(0x80000012u)); },
         {"caption enabled", "paint Normal"},
         {}},
        {"Enabled 5",
         [&] { button.SetEnabled(5); },
         {"paint Normal", "caption enabled"},
         {"Enabled"}},
        {"Enabled 0",
         [&] { button.SetEnabled(0); },
         {"paint Disable", "caption greyed"},
         {"Enabled"}},
        // Disabled: the repaints of the other properties do nothing.
        {"Visible 1 disabled", [&] { button.SetVisible(1); }, {"back 1"}, {"Visible"}},
        {"Caption",
         [&] { button.SetCaption("\xE8\xA8\xAD\xE5\xAE\x9A"); },
         {"caption \xE8\xA8\xAD\xE5\xAE\x9A"},
         {"Caption"}},
        {"Font",
         [&] {
             button.SetFont({"Tahoma", 12, true, 0});
         },
         {"font Tahoma"},
         {"Font"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.log.clear();
        platform.changed.clear();
        c.act();
        EXPECT_EQ(platform.log, c.expected);
        EXPECT_EQ(platform.changed, c.changed);
    }
    EXPECT_EQ(button.EnabledFlag(), kFalse16);
    EXPECT_EQ(button.GetCaption(), "\xE8\xA8\xAD\xE5\xAE\x9A");
    EXPECT_EQ(button.GetFont(), (forms::FontDescription{"Tahoma", 12, true, 0}));
    EXPECT_EQ(button.ButtonState(), 1);
}

TEST_F(CommandTest, RepaintThatFailsLeavesABlackCaption) {
    forms::PropertyBag stored;
    stored.WriteLong("FontColour", 255, 0);
    platform.skinsPresent = false;
    button.ReadProperties(stored);
    EXPECT_EQ(platform.log, (Log{"caption Command1", "font " + platform.ambient.name, "colour 255",
                                 "back 1", "caption enabled", "paint Normal", "colour 0"}));
    // The caption is still placed.
    ASSERT_TRUE(platform.place.has_value());

    RecordingCommand present;
    CommandController again(present);
    again.ReadProperties(stored);
    EXPECT_EQ(present.colour, 255);
}

TEST_F(CommandTest, StoredPropertiesReadInOrderAndRoundTrip) {
    forms::PropertyBag stored;
    stored.WriteBool("Enabled", false, true);
    stored.Write("Caption", "\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99",
                 "Command");
    stored.Write("Font", forms::FontToText({"Tahoma", 12, true, 0}), "");
    stored.WriteLong("FirstRun", 0, 1);
    stored.WriteLong("FontColour", 0x123456, 0);
    stored.WriteLong("Visible", 0, 1);
    button.ReadProperties(stored);
    // Disabled: the closing repaint does nothing.
    EXPECT_EQ(platform.log,
              (Log{"caption \xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99",
                   "font Tahoma", "colour 1193046", "back 0"}));
    EXPECT_EQ(button.EnabledFlag(), kFalse16);
    EXPECT_EQ(button.FirstRun(), 0);

    platform.log.clear();
    forms::PropertyBag written;
    button.WriteProperties(written);
    EXPECT_EQ(written, stored);
    EXPECT_EQ(written.ToText(),
              "Caption=\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99\n"
              "Enabled=0\nFirstRun=0\nFont=1200;1;0;Tahoma\n"
              "FontColour=1193046\nVisible=0\n");
    EXPECT_EQ(platform.log, Log{});
}

TEST_F(CommandTest, DefaultsAreNotStoredAndReadDefaultsApply) {
    // Everything at its write default: nothing is stored, and the write ends
    // with a repaint.
    button.ReadProperties(forms::PropertyBag());
    platform.caption = "Command";
    platform.log.clear();
    forms::PropertyBag written;
    button.WriteProperties(written);
    EXPECT_TRUE(written.Empty()) << written.ToText();
    EXPECT_EQ(platform.log, (Log{"caption enabled", "paint Normal"}));

    // "Command" was not stored, so it comes back as "Command1"; the rest
    // comes back as it was.
    RecordingCommand p;
    p.font = {"Tahoma", 8, false, 0};
    p.colour = 77;
    p.backStyle = 0;
    CommandController again(p);
    again.ReadProperties(written);
    EXPECT_EQ(p.caption, "Command1");
    EXPECT_EQ(p.font, p.ambient);
    EXPECT_EQ(p.colour, 0);
    EXPECT_EQ(p.backStyle, 1);
    EXPECT_EQ(again.EnabledFlag(), kTrue16);
    EXPECT_EQ(again.FirstRun(), 1);
    EXPECT_EQ(again.GetVisible(), 255);
}

TEST_F(CommandTest, StoredValuesTheTargetsCannotTakeLeaveThemAsTheyWere) {
    forms::PropertyBag stored;
    stored.WriteBool("Enabled", false, true); // so that no repaint blackens the caption
    stored.Write("Font", "not a font", "");
    stored.Write("FirstRun", "300", "1");
    stored.Write("FontColour", "16777216", "0");
    stored.Write("Visible", "2", "1");
    platform.colour = 0x111111;
    platform.backStyle = 0;
    button.ReadProperties(stored);
    EXPECT_EQ(platform.log, (Log{"caption Command1"}));
    EXPECT_EQ(button.FirstRun(), 0);
    EXPECT_EQ(platform.colour, 0x111111);
    EXPECT_EQ(platform.backStyle, 0);
    EXPECT_EQ(platform.font, platform.ambient);
}

TEST(CommandFace, ColourTextsAsSixteenBitChannels) {
    struct Case {
        const char* text;
        std::optional<Channels16> expected;
    };
    const Case cases[] = {
        {"&HC6C5D7", Channels16{0xC600, 0xC500, 0xD700}},
        {"&HFFFFFF", Channels16{0xFF00, 0xFF00, 0xFF00}},
        {"&h0a0B00", Channels16{0x0A00, 0x0B00, 0x0000}},
        {"&H000000", Channels16{0, 0, 0}},
        {"", std::nullopt},
        {"&HC6C5D", std::nullopt},
        {"&HC6C5D7 ", std::nullopt},
        {"C6C5D7", std::nullopt},
        {"&HC6C5DG", std::nullopt},
        {"&XC6C5D7", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColourTextChannels(c.text), c.expected) << c.text;
    }
}

TEST(CommandFace, GradientRunsFromTopToBottomAndReversesOnHover) {
    auto plain = FaceGradient(73, 25, false);
    EXPECT_EQ(plain[0].x, 0);
    EXPECT_EQ(plain[0].y, 0);
    EXPECT_EQ(plain[1].x, 72);
    EXPECT_EQ(plain[1].y, 24);
    EXPECT_EQ((Channels16{plain[0].red, plain[0].green, plain[0].blue}),
              (Channels16{0xFF00, 0xFF00, 0xFF00}));
    EXPECT_EQ((Channels16{plain[1].red, plain[1].green, plain[1].blue}),
              (Channels16{0xC600, 0xC500, 0xD700}));
    EXPECT_EQ(plain[0].alpha, 0);
    EXPECT_EQ(plain[1].alpha, 0);

    auto hover = FaceGradient(73, 25, true);
    EXPECT_EQ(hover[0].red, 0xC600);
    EXPECT_EQ(hover[1].blue, 0xFF00);
}

// What a user would see go wrong with the frame: a gap or a piece drawn twice,
// a frame of the wrong width, a corner or an edge taken from the wrong side of
// the skin, a part read from beyond it. The dialog's buttons and the default
// size, at 15 and at 12 twips per pixel.
TEST(CommandFace, PiecesTileTheFrameFromTheSkinsMatchingSides) {
    struct Case {
        double width, height;
    };
    for (double tpp : {15.0, 12.0}) {
        for (const Case& c : {Case{1095, 375}, Case{1035, 375}, Case{435, 315}, Case{1755, 420}}) {
            const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     " at " + std::to_string(tpp);
            const int w = forms::TwipsToPixels(c.width, tpp);
            const int h = forms::TwipsToPixels(c.height, tpp);
            const auto pieces = SkinPiecesInPixels(c.width, c.height, tpp);
            std::vector<int> covered(static_cast<std::size_t>(w * h), 0);
            for (const SkinPiecePixels& p : pieces) {
                const PixelRect& d = p.dest;
                const PixelRect& s = p.source;
                ASSERT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.width <= w && d.y + d.height <= h)
                    << what;
                EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.width > 0 && s.height > 0) << what;
                EXPECT_LE(s.x + s.width, kSkinWidthPixels) << what;
                EXPECT_LE(s.y + s.height, kSkinHeightPixels) << what;
                // A piece at a side of the button is read from that side of the skin.
                EXPECT_EQ(d.x == 0, s.x == 0) << what;
                EXPECT_EQ(d.y == 0, s.y == 0) << what;
                EXPECT_EQ(d.x + d.width == w, s.x + s.width == kSkinWidthPixels) << what;
                EXPECT_EQ(d.y + d.height == h, s.y + s.height == kSkinHeightPixels) << what;
                for (int y = d.y; y < d.y + d.height; ++y) {
                    for (int x = d.x; x < d.x + d.width; ++x) {
                        ++covered[static_cast<std::size_t>(y * w + x)];
                    }
                }
            }
            // The frame is 60 twips wide on every side, to the nearest pixel.
            const int left = pieces[0].dest.width, top = pieces[0].dest.height;
            const int right = pieces[4].dest.width, bottom = pieces[4].dest.height;
            for (int side : {left, top, right, bottom}) {
                EXPECT_NEAR(side * tpp, 60, tpp) << what;
            }
            // Each pixel of the frame once; the middle is left to the gradient.
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const bool frame = x < left || x >= w - right || y < top || y >= h - bottom;
                    wrong += covered[static_cast<std::size_t>(y * w + x)] != (frame ? 1 : 0);
                }
            }
            EXPECT_EQ(wrong, 0) << what;
        }
    }
}

// The middle is rounded halves to even, in 16 bits; one that does not fit is 0.
TEST(CommandFace, MiddleRoundsHalvesToEvenInSixteenBits) {
    struct Case {
        double width;
        int middle;
    };
    for (const Case& c :
         {Case{1180.5, 1060}, Case{1181.5, 1062}, Case{1755, 1635}, Case{40000, 0}, Case{120, 0}}) {
        EXPECT_EQ(SkinPieces(c.width, 420)[1].dest.width, c.middle) << c.width;
    }
}

TEST(CommandFace, PiecesInPixelsAt15And12TwipsPerPixel) {
    // Sources stay in the 64 x 25 skin's own pixels at any resolution.
    const PixelRect sources[] = {
        {0, 0, 4, 4},   {4, 0, 56, 4},  {60, 0, 4, 4}, {60, 4, 4, 17},
        {60, 21, 4, 4}, {4, 21, 56, 4}, {0, 21, 4, 4}, {0, 4, 4, 17},
    };
    struct Case {
        double tpp;
        PixelRect dest[8];
    };
    const Case cases[] = {
        // 73 x 25 pixels.
        {15,
         {{0, 0, 4, 4},
          {4, 0, 65, 4},
          {69, 0, 4, 4},
          {69, 4, 4, 17},
          {69, 21, 4, 4},
          {4, 21, 65, 4},
          {0, 21, 4, 4},
          {0, 4, 4, 17}}},
        // 91 x 31 pixels: the frame is 5 pixels, stretched from the skin's 4.
        {12,
         {{0, 0, 5, 5},
          {5, 0, 81, 5},
          {86, 0, 5, 5},
          {86, 5, 5, 21},
          {86, 26, 5, 5},
          {5, 26, 81, 5},
          {0, 26, 5, 5},
          {0, 5, 5, 21}}},
    };
    for (const Case& c : cases) {
        const auto p = SkinPiecesInPixels(1095, 375, c.tpp);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(p[i].dest, c.dest[i]) << c.tpp << " piece " << i;
            EXPECT_EQ(p[i].source, sources[i]) << c.tpp << " piece " << i;
            EXPECT_LE(p[i].source.x + p[i].source.width, kSkinWidthPixels);
            EXPECT_LE(p[i].source.y + p[i].source.height, kSkinHeightPixels);
        }
    }
}

TEST_F(CommandTest, PaintPlacesTheCaptionAcrossTheControl) {
    MakeLive();
    Play(button, platform, "move");
    ASSERT_TRUE(platform.place.has_value());
    EXPECT_DOUBLE_EQ(platform.place->top, 80); // (375 - 195 - 20) / 2
    EXPECT_DOUBLE_EQ(platform.place->left, 0);
    EXPECT_DOUBLE_EQ(platform.place->width, 1095);
    EXPECT_DOUBLE_EQ(CaptionPlacement(1755, 420, 195).top, 102.5);
    // The face painted is the one computed for the control's size.
    ASSERT_TRUE(platform.lastFace.has_value());
    EXPECT_EQ(platform.lastFace->pieces[2].dest, (PixelRect{69, 0, 4, 4}));
    EXPECT_EQ(platform.lastFace->gradient[1].x, 72);
}
