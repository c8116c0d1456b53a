// The banner's frames against real GDI, in its own work pictures: every pixel
// of each frame against the composition it must give (letters, band only
// inside them with channels held at 255, sparkle also outside them), a text
// cut at the strip's edge, the strip copied to its window and nothing beside
// it, Timer1 until Stop(), and frames that make no GDI object and allocate
// nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "Banner.h"
#include "Banner_win32.h"
#include "blend.h"
#include "allocation_count.h"
#include "test_form_win32.h"
#include "gdi_handle_probe_win32.h"
#include "sprite_files_win32.h"

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;
constexpr std::uint32_t kLetters = 0x00C8C864; // 200, 200, 100 as a pixel

using GreyAt = std::function<int(int x, int y)>;

struct Sprite {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[y * width + x];
    }
};

Sprite MakeSprite(int width, int height, const GreyAt& grey) {
    Sprite s{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t g = static_cast<std::uint32_t>(grey(x, y)) & 0xFF;
            s.pixels.push_back(g << 16 | g << 8 | g);
        }
    }
    return s;
}

// A band whose greys leave blue below 255 and take red and green past it in
// its left part, and take every channel past 255 in its right part.
Sprite TestBand() {
    return MakeSprite(kHiLiteWidth, kHiLiteHeight, [](int x, int y) {
        if (x >= 20 && x < 50) {
            return 60 + 3 * (x - 20) + y % 7;
        }
        return x >= 50 && x < 56 ? 180 : 0;
    });
}

// Diamonds of growing size and distinct greys.
Sprite TestStar(int i) {
    return MakeSprite(kStarSize, kStarSize, [i](int x, int y) {
        return std::abs(x - 13) + std::abs(y - 13) <= 4 + 3 * i ? 40 * (i + 1) + (x + y) % 5 : 0;
    });
}

// The sprites as pixels for the expected frames, and as the pictures the
// banner loads.
struct SpriteSet {
    Sprite band;
    std::vector<Sprite> stars;
    BannerSprites pictures;
};

SpriteSet TestSprites() {
    SpriteSet set{TestBand(), {}, {}};
    set.pictures.hilite =
        forms::Picture::FromPixels(set.band.width, set.band.height, set.band.pixels.data());
    for (int i = 0; i < kStarCount; ++i) {
        set.stars.push_back(TestStar(i));
        set.pictures.stars[i] =
            forms::Picture::FromPixels(kStarSize, kStarSize, set.stars.back().pixels.data());
    }
    return set;
}

// A picture's pixels, read back as 32-bit top-down rows.
Sprite ReadBack(const forms::PicturePtr& picture) {
    Sprite s{0, 0, {}};
    if (!picture) {
        return s;
    }
    s.width = picture->Width();
    s.height = picture->Height();
    s.pixels = PicturePixels(*picture);
    for (auto& p : s.pixels) {
        p &= kRgb;
    }
    return s;
}

// The generator's sprites as the program links them (24-bit pictures).
SpriteSet ProgramSprites() {
    SpriteSet set;
    set.pictures = SpritesFromFiles();
    set.band = ReadBack(set.pictures.hilite);
    for (int i = 0; i < kStarCount; ++i) {
        set.stars.push_back(ReadBack(set.pictures.stars[i]));
    }
    return set;
}

class BannerForm : public TestForm {
  public:
    BannerForm() : TestForm(L"Banner test", 340, 60) {
        SetBackColor(RGB(0, 0, 255));
        picDisplay.Move(10, 10, kBannerWidth, kBannerHeight);
    }
    forms::PictureBox picDisplay{*this};
    forms::Timer Timer1{*this};
};

std::uint32_t PixelAt(const forms::PersistentImage& pic, int x, int y) {
    GdiFlush();
    return pic.Row(y)[x];
}

struct BannerTest : ::testing::Test {
    explicit BannerTest(SpriteSet set = TestSprites()) : sprites(std::move(set)) {}

    SpriteSet sprites;
    const Sprite& band = sprites.band;
    const std::vector<Sprite>& stars = sprites.stars;
    BannerForm form;
    Banner banner{form, form.picDisplay, form.Timer1, sprites.pictures};

    bool IsLetter(int x, int y) const { return PixelAt(banner.PictextB(), x, y) == kRgb; }

    // What the frame must show at x, y.
    std::uint32_t Expected(const BannerFramePlan& plan, int x, int y) const {
        std::uint32_t p = 0;
        if (IsLetter(x, y)) {
            p = forms::AddBlendPixel(kLetters, band.At(x - plan.hiLiteX, y));
        }
        if (plan.star != kNoStar) {
            p = forms::AddBlendPixel(p, stars[plan.star].At(x - kStarX, y - kStarY));
        }
        return p;
    }

    // Draws `sweeps` sweeps and holds every pixel of every frame against
    // Expected(). Counts letter pixels whose red was held at 255, and sparkle
    // pixels outside the letters.
    void CheckSweeps(int sweeps, int& heldLetterPixels, int& sparklePixelsOutsideLetters) {
        BannerState model;
        model.Prepare();
        heldLetterPixels = sparklePixelsOutsideLetters = 0;
        for (int frame = 1; frame <= sweeps * 48; ++frame) {
            const BannerFramePlan plan = model.NextFrame();
            banner.DrawFrame();
            for (int y = 0; y < kBannerHeight; ++y) {
                for (int x = 0; x < kBannerWidth; ++x) {
                    const std::uint32_t got = PixelAt(banner.picBuffer(), x, y) & kRgb;
                    const std::uint32_t want = Expected(plan, x, y);
                    ASSERT_EQ(got, want)
                        << std::hex << "frame " << std::dec << frame << " at " << x << "," << y
                        << " band " << plan.hiLiteX << " star " << plan.star;
                    // First frame: no band yet, the letters alone in their colour.
                    if (frame == 1) {
                        ASSERT_EQ(got, IsLetter(x, y) ? kLetters : 0u) << x << "," << y;
                    }
                    heldLetterPixels += IsLetter(x, y) && (got & 0xFF0000) == 0xFF0000;
                    sparklePixelsOutsideLetters +=
                        plan.star != kNoStar && !IsLetter(x, y) && got != 0;
                }
            }
        }
    }
};

struct ProgramSpritesTest : BannerTest {
    ProgramSpritesTest() : BannerTest(ProgramSprites()) {}
};

TEST_F(BannerTest, MaskAndStencilAreTheLettersInTwoValues) {
    banner.Prepare();
    ASSERT_EQ(banner.BannerText(), HomePageUrl);
    ASSERT_EQ(banner.picBuffer().Width(), kBannerWidth);
    ASSERT_EQ(banner.picBuffer().Height(), kBannerHeight);
    int letters = 0;
    for (int y = 0; y < kBannerHeight; ++y) {
        for (int x = 0; x < kBannerWidth; ++x) {
            const std::uint32_t stencil = PixelAt(banner.PictextB(), x, y) & kRgb;
            const std::uint32_t mask = PixelAt(banner.picTextM(), x, y) & kRgb;
            ASSERT_TRUE(stencil == 0 || stencil == kRgb) << x << "," << y;
            ASSERT_EQ(mask, stencil ^ kRgb) << x << "," << y;
            letters += stencil == kRgb;
        }
    }
    EXPECT_GT(letters, 200);
    // The letters start near 2, 2 and stay clear of the sparkle's place.
    EXPECT_FALSE(IsLetter(0, 0));
    EXPECT_FALSE(IsLetter(kStarX + 13, kStarY + 13));
}

TEST_F(BannerTest, EveryPixelOfTwoSweepsIsTheComposition) {
    banner.Prepare();
    int held = 0, sparkleOutside = 0;
    CheckSweeps(2, held, sparkleOutside);
    EXPECT_GT(held, 0);
    EXPECT_GT(sparkleOutside, 0);
    RecordProperty("platform_blend", banner.UsesPlatformBlend() ? "yes" : "no");
}

TEST_F(ProgramSpritesTest, EveryPixelOfASweepIsTheCompositionWithTheProgramsSprites) {
    ASSERT_EQ(band.width, kHiLiteWidth);
    ASSERT_EQ(band.height, kHiLiteHeight);
    for (const Sprite& star : stars) {
        ASSERT_EQ(star.width, kStarSize);
        ASSERT_EQ(star.height, kStarSize);
    }
    banner.Prepare();
    int held = 0, sparkleOutside = 0;
    CheckSweeps(1, held, sparkleOutside);
    // The band's centre turns the letters white where it crosses them.
    EXPECT_GT(held, 0);
    EXPECT_GT(sparkleOutside, 0);
}

TEST_F(BannerTest, ChannelsPastTheirSumAreHeldAndNeverCarry) {
    banner.Prepare();
    // Frame 10 draws the band at 3: its columns 20 to 55 cover 23 to 58.
    for (int i = 0; i < 10; ++i) {
        banner.DrawFrame();
    }
    ASSERT_EQ(banner.State().HiLiteX, 3 + 8);
    int held = 0;
    for (int y = 0; y < kBannerHeight; ++y) {
        for (int x = 23; x < 59; ++x) {
            if (!IsLetter(x, y)) {
                continue;
            }
            const std::uint32_t p = PixelAt(banner.picBuffer(), x, y) & kRgb;
            // Red and green pass 255 everywhere in the band; blue only in its
            // brightest columns.
            EXPECT_EQ(p >> 8, 0xFFFFu) << x << "," << y;
            const std::uint32_t blue = p & 0xFF;
            EXPECT_GE(blue, 100u + 59u) << x << "," << y;
            held += blue == 0xFF;
        }
    }
    EXPECT_GT(held, 0);
}

TEST_F(BannerTest, TextWiderThanTheStripIsCutAtItsEdge) {
    banner.Prepare(std::string(60, 'W'));
    banner.DrawFrame();
    int lastColumn = 0;
    for (int y = 0; y < kBannerHeight; ++y) {
        lastColumn += IsLetter(kBannerWidth - 1, y);
        const std::uint32_t p = PixelAt(banner.picBuffer(), kBannerWidth - 1, y) & kRgb;
        EXPECT_EQ(p, IsLetter(kBannerWidth - 1, y) ? kLetters : 0u) << y;
    }
    EXPECT_GT(lastColumn, 0) << "the letters should reach the strip's last column";
}

// The form's client area as its window shows it.
void Capture(forms::Form& form, forms::PersistentImage& into) {
    into.Resize(340, 60, RGB(1, 2, 3));
    HDC formDc = GetDC(form.Hwnd());
    BitBlt(into.Dc(), 0, 0, 340, 60, formDc, 0, 0, SRCCOPY);
    ReleaseDC(form.Hwnd(), formDc);
    GdiFlush();
}

TEST_F(BannerTest, StripShowsTheFrameAndNothingBesideIt) {
    form.Show();
    banner.Prepare(std::string(60, 'W'));
    banner.Stop(); // frames by hand only
    PumpFor(300);  // the form has painted itself
    forms::PersistentImage before, after;
    Capture(form, before);
    for (int i = 0; i < 40; ++i) { // the last one draws the band at 243 and sparkle 0
        banner.DrawFrame();
    }
    PumpFor(100);
    Capture(form, after);
    ASSERT_TRUE(before.Valid() && after.Valid());
    int lit = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 340; ++x) {
            const bool inStrip =
                x >= 10 && x < 10 + kBannerWidth && y >= 10 && y < 10 + kBannerHeight;
            const std::uint32_t want =
                inStrip ? PixelAt(banner.picBuffer(), x - 10, y - 10) : PixelAt(before, x, y);
            ASSERT_EQ(PixelAt(after, x, y) & kRgb, want & kRgb) << x << "," << y;
            lit += inStrip && (want & kRgb) != 0;
        }
    }
    EXPECT_GT(lit, 200);
    form.Unload();
}

TEST_F(BannerTest, TimerDrawsFramesUntilStopped) {
    form.Show();
    EXPECT_FALSE(form.Timer1.Enabled());
    banner.Prepare();
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 30u);
    PumpFor(600);
    const int drawn = banner.FramesDrawn();
    EXPECT_GT(drawn, 3);
    banner.Stop();
    PumpFor(300);
    EXPECT_EQ(banner.FramesDrawn(), drawn);
    form.Unload();
}

TEST_F(BannerTest, FramesMakeNoGdiObjectAndAllocateNothing) {
    form.Show();
    banner.Prepare();
    banner.Stop();
    banner.DrawFrame();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const std::uintptr_t probeBefore = ProbeGdiHandle();
    const long allocationsBefore = AllocationCount();
    for (int i = 0; i < 2 * 48; ++i) {
        banner.DrawFrame();
    }
    const long allocations = AllocationCount() - allocationsBefore;
    const std::uintptr_t probeAfter = ProbeGdiHandle();
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(gdiAfter, gdiBefore);
    EXPECT_EQ(GdiObjectsMadeBetween(probeBefore, probeAfter), 0) << "a frame made a GDI object";
    form.Unload();
}

} // namespace
