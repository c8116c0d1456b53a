// The wallpaper: which monitors show it instead of the copy of the screen,
// how the registry's settings read, where the picture lands on a monitor, and
// the monitor's picture put together from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Wallpaper.h"
#include "fake_platform.h"

namespace {

using Kelbrin::PictureSize;
using Kelbrin::Rect;
using Kelbrin::Renderer;
using Kelbrin::WallpaperPlacement;
using Kelbrin::WallpaperStyle;
using kelbrin_test::FakePlatform;
using kelbrin_test::Monitors;

// A texture of the fake's wallpaper colour all over, as the upload holds it.
constexpr std::uint32_t kWallpaperTexel = 0xFFA56E3Au;

enum class Shows { Copy, Wallpaper, Nothing };

Shows WhatTextureShows(const FakePlatform& platform, std::uint32_t name) {
    for (const auto& t : platform.textures) {
        if (t.name == name) {
            return t.bottomLeft == kWallpaperTexel && t.topRight == kWallpaperTexel
                       ? Shows::Wallpaper
                       : Shows::Copy;
        }
    }
    return Shows::Nothing;
}

TEST(WallpaperTest, MonitorsWhoseCopyHoldsNothingOfTheDesktopShowTheWallpaper) {
    const Kelbrin::ScreenLayout one = Monitors({{0, 0, 64, 48}});
    // The primary, and a smaller one left of it at negative x.
    const Kelbrin::ScreenLayout two = Monitors({{0, 0, 64, 48}, {-40, 0, 0, 30}});
    const auto flatOn = [](std::int32_t fromX) {
        // One colour from x = fromX on, many before.
        return [fromX](std::int32_t x, std::int32_t y) -> std::uint32_t {
            return x >= fromX ? 0x102030u : static_cast<std::uint32_t>(x * 7 + y) & 0xFF;
        };
    };
    const auto flatEverywhere = [](std::int32_t, std::int32_t) -> std::uint32_t { return 0; };
    // One pixel of another colour, in the far corner.
    const auto onePixelApart = [](std::int32_t x, std::int32_t y) -> std::uint32_t {
        return x == 63 && y == 47;
    };
    // Blank left of the primary, many colours on it.
    const auto leftBlank = [](std::int32_t x, std::int32_t y) -> std::uint32_t {
        return x < 0 ? 0 : static_cast<std::uint32_t>(x + y);
    };
    constexpr auto kSet = Kelbrin::ModeChange::Set;
    constexpr auto kRefused = Kelbrin::ModeChange::Refused;
    constexpr auto kCopy = Shows::Copy;
    constexpr auto kPaper = Shows::Wallpaper;
    const struct {
        const char* what;
        Kelbrin::ScreenLayout screen;
        const char* desktop;
        bool captureFails;
        bool captureThrows;
        std::function<std::uint32_t(std::int32_t, std::int32_t)> pixels; // unset: many colours
        Kelbrin::ModeChange mode;
        bool copied;                 // a copy of the screen was taken
        std::vector<Shows> monitors; // what each view shows, in the order of the views
    } cases[] = {
        // clang-format off
        // what, screen, desktop name, the copy fails, the copy throws, the pixels, the mode, copied, monitors
        {"the user's desktop",                    one, "Default",      false, false, {},              kSet,     true,  {kCopy}},
        {"the secure desktop",                    one, "Screen-saver", false, false, {},              kSet,     false, {kPaper}},
        {"a desktop the system does not name",    one, "",             false, false, {},              kSet,     false, {kPaper}},
        {"a name that only starts alike",         one, "Default2",     false, false, {},              kSet,     false, {kPaper}},
        {"no copy to be had",                     one, "Default",      true,  false, {},              kSet,     true,  {kPaper}},
        {"no room for the copy",                  one, "Default",      false, true,  {},              kSet,     false, {kPaper}},
        {"a blanked screen",                      one, "Default",      false, false, flatEverywhere,  kSet,     true,  {kPaper}},
        {"one pixel apart is a picture",          one, "Default",      false, false, onePixelApart,   kSet,     true,  {kCopy}},
        {"two monitors, both with a picture",     two, "Default",      false, false, {},              kSet,     true,  {kCopy, kCopy}},
        {"two monitors, the primary blank",       two, "Default",      false, false, flatOn(0),       kSet,     true,  {kPaper, kCopy}},
        {"two monitors, both blank",              two, "Default",      false, false, flatEverywhere,  kSet,     true,  {kPaper, kPaper}},
        {"two monitors on the secure desktop",    two, "Screen-saver", false, false, {},              kSet,     false, {kPaper, kPaper}},
        // The window falls back to the primary's area: only its part counts.
        {"fallback window, the primary blank",    two, "Default",      false, false, flatOn(0),       kRefused, true,  {kPaper}},
        {"fallback window, the other monitor blank", two, "Default",      false, false, leftBlank,       kRefused, true,  {kCopy}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        platform.screen = c.screen;
        platform.desktopName = c.desktop;
        platform.captureFails = c.captureFails;
        platform.captureThrows = c.captureThrows;
        platform.desktop = c.pixels;
        platform.modeChange = c.mode;
        Renderer renderer(platform);
        platform.QueueNothing();
        renderer.RunRenderer();

        EXPECT_EQ(platform.captures.size(), c.copied ? 1u : 0u);
        ASSERT_EQ(platform.lastFrameViews, c.monitors.size());
        std::vector<Rect> wallpapers;
        for (std::size_t i = 0; i < c.monitors.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(WhatTextureShows(platform, platform.lastFrame[i].texture), c.monitors[i]);
            if (c.monitors[i] == Shows::Wallpaper) {
                wallpapers.push_back(c.mode == Kelbrin::ModeChange::Refused
                                         ? c.screen.primary
                                         : c.screen.monitors[i].area);
            }
        }
        // The wallpaper is drawn once for each monitor that shows it, at its
        // size; asked for before the mode is known, also for a monitor whose
        // part of the copy is blank when the window falls back to the primary.
        if (c.mode == Kelbrin::ModeChange::Refused && c.monitors[0] == Shows::Copy) {
            wallpapers.push_back(c.screen.monitors[1].area);
        }
        EXPECT_EQ(platform.wallpapers, wallpapers);
        // The copy, if any, came first; it and the wallpapers were asked for
        // before the display mode changed.
        const auto mode = std::find(platform.moments.begin(), platform.moments.end(), "mode");
        EXPECT_EQ(platform.moments.front(), c.copied             ? "captured"
                                            : c.monitors.empty() ? "mode"
                                                                 : "wallpaper");
        EXPECT_EQ(std::count(platform.moments.begin(), mode, "captured") +
                      std::count(platform.moments.begin(), mode, "wallpaper"),
                  (c.copied ? 1 : 0) + static_cast<long>(wallpapers.size()));
    }
}

TEST(WallpaperTest, RegistryStringsReadAsWindowsReadsThem) {
    const struct {
        std::optional<std::string> style, tile;
        WallpaperStyle expected;
    } cases[] = {
        {"10", "0", WallpaperStyle::Fill},
        {"6", "0", WallpaperStyle::Fit},
        {"2", "0", WallpaperStyle::Stretch},
        {"0", "1", WallpaperStyle::Tile},
        {"0", "0", WallpaperStyle::Center},
        {"22", "0", WallpaperStyle::Span},
        // Tiling counts only with style 0.
        {"10", "1", WallpaperStyle::Fill},
        {"2", "1", WallpaperStyle::Stretch},
        // Absent, or of another type: 0.
        {std::nullopt, std::nullopt, WallpaperStyle::Center},
        {std::nullopt, "1", WallpaperStyle::Tile},
        {"6", std::nullopt, WallpaperStyle::Fit},
        // Numbers as Windows reads them out of a string.
        {" 10", "0", WallpaperStyle::Fill},
        {"6 ", "0", WallpaperStyle::Fit},
        {"10x", "0", WallpaperStyle::Fill},
        {"010", "0", WallpaperStyle::Fill},
        {"0", "2", WallpaperStyle::Tile},
        {"", "1", WallpaperStyle::Tile},
        {"abc", "yes", WallpaperStyle::Center},
        {"-2", "0", WallpaperStyle::Center},
        // A style Windows does not know is drawn centred, not tiled.
        {"1", "0", WallpaperStyle::Center},
        {"3", "1", WallpaperStyle::Center},
        {"4", "0", WallpaperStyle::Center},
        {"99999999999999999999", "0", WallpaperStyle::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style.value_or("(absent)") + " / " + c.tile.value_or("(absent)"));
        EXPECT_EQ(Kelbrin::ToWallpaperStyle(c.style, c.tile), c.expected);
    }
    EXPECT_EQ(Kelbrin::RegistryNumber("99999999999999999999"), 0xFFFFFFFFu);
    EXPECT_EQ(Kelbrin::RegistryNumber(" \t42 7"), 42u);
    EXPECT_EQ(Kelbrin::RegistryNumber("+1"), std::nullopt);
}

TEST(WallpaperTest, EachStyleLandsThePictureWhereWindowsDrawsIt) {
    const Rect monitor{0, 0, 1024, 768};
    const struct {
        const char* what;
        WallpaperStyle style;
        PictureSize picture;
        Rect monitor, all;
        WallpaperPlacement expected;
    } cases[] = {
        // 1920 x 1080 over 1024 x 768: 768 / 1080 of its size is 1365.3 x 768,
        // 170.5 pixels beyond each side.
        {"fill, wider picture",
         WallpaperStyle::Fill,
         {1920, 1080},
         monitor,
         monitor,
         {{1365, 768}, {-171, 0}, false}},
        // 800 x 1000 over 1024 x 768: 1024 x 1280, 256 beyond top and bottom.
        {"fill, taller picture",
         WallpaperStyle::Fill,
         {800, 1000},
         monitor,
         monitor,
         {{1024, 1280}, {0, -256}, false}},
        {"fill, same proportion",
         WallpaperStyle::Fill,
         {640, 480},
         monitor,
         monitor,
         {{1024, 768}, {0, 0}, false}},
        // Fit: 1024 x 576, 96 above and below.
        {"fit, wider picture",
         WallpaperStyle::Fit,
         {1920, 1080},
         monitor,
         monitor,
         {{1024, 576}, {0, 96}, false}},
        // Fit: 614.4 x 768, 204.8 to each side.
        {"fit, taller picture",
         WallpaperStyle::Fit,
         {800, 1000},
         monitor,
         monitor,
         {{614, 768}, {205, 0}, false}},
        {"stretch",
         WallpaperStyle::Stretch,
         {300, 200},
         monitor,
         monitor,
         {{1024, 768}, {0, 0}, false}},
        {"center, smaller picture",
         WallpaperStyle::Center,
         {300, 200},
         monitor,
         monitor,
         {{300, 200}, {362, 284}, false}},
        // 977 beyond in all, one more on the left than on the right.
        {"center, larger picture",
         WallpaperStyle::Center,
         {2001, 1000},
         monitor,
         monitor,
         {{2001, 1000}, {-489, -116}, false}},
        {"tile", WallpaperStyle::Tile, {300, 200}, monitor, monitor, {{300, 200}, {0, 0}, true}},
        {"center, a monitor away from (0, 0)",
         WallpaperStyle::Center,
         {300, 200},
         {-800, 0, 0, 600},
         {-800, 0, 1024, 768},
         {{300, 200}, {250, 200}, false}},
        // Span over 1024 x 768 and 800 x 600 left of it: the box is 1824 x 768
        // from x = -800; 1600 x 900 fills it at 1824 x 1026, 129 beyond the top.
        {"span, the monitor at negative x",
         WallpaperStyle::Span,
         {1600, 900},
         {-800, 0, 0, 600},
         {-800, 0, 1024, 768},
         {{1824, 1026}, {0, -129}, false}},
        {"span, the primary",
         WallpaperStyle::Span,
         {1600, 900},
         monitor,
         {-800, 0, 1024, 768},
         {{1824, 1026}, {-800, -129}, false}},
        // Span over 1280 x 1024 and 1920 x 1080 to its right, the second lower:
        // the box is 3200 x 1104 from y = 0; 1000 x 300 fills it at
        // 3680 x 1104, 240 beyond each side.
        {"span, a lower monitor to the right",
         WallpaperStyle::Span,
         {1000, 300},
         {1280, 24, 3200, 1104},
         {0, 0, 3200, 1104},
         {{3680, 1104}, {-1520, -24}, false}},
        {"an empty picture", WallpaperStyle::Fill, {0, 100}, monitor, monitor, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WallpaperPlacement p = Kelbrin::PlaceWallpaper(c.style, c.picture, c.monitor, c.all);
        EXPECT_EQ(p.scaled.width, c.expected.scaled.width);
        EXPECT_EQ(p.scaled.height, c.expected.scaled.height);
        EXPECT_EQ(p.origin.x, c.expected.origin.x);
        EXPECT_EQ(p.origin.y, c.expected.origin.y);
        EXPECT_EQ(p.tiled, c.expected.tiled);
    }
}

// A scaled picture whose pixel at (x, y) holds x in blue and y in green, and
// records what was read of it.
class PatternPicture final : public Kelbrin::ScaledPicture {
  public:
    explicit PatternPicture(bool readable = true) : readable_(readable) {}
    bool Copy(const Rect& part, std::uint8_t* to, std::size_t stride) override {
        reads.push_back(part);
        if (!readable_) {
            to[0] = 0x77; // a part already written when the rest fails
            return false;
        }
        for (std::int32_t y = part.top; y < part.bottom; ++y) {
            for (std::int32_t x = part.left; x < part.right; ++x) {
                std::uint8_t* p = to + stride * (y - part.top) + 4 * (x - part.left);
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 0xEE;
                p[3] = 0;
            }
        }
        return true;
    }
    std::vector<Rect> reads;

  private:
    bool readable_;
};

// The canvas as "." for the background and "xy" digits of the picture's pixel.
std::vector<std::string> Picture(const std::vector<std::uint8_t>& canvas, PictureSize size,
                                 std::size_t stride) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < size.width; ++x) {
            const std::uint8_t* p = canvas.data() + stride * y + 4 * x;
            if (p[0] == 0x30 && p[1] == 0x20 && p[2] == 0x10) {
                row += " ..";
            } else {
                row += ' ';
                row += static_cast<char>('0' + p[0]);
                row += static_cast<char>('0' + p[1]);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WallpaperTest, MonitorsPictureIsTheBackgroundWithThePictureWhereItLands) {
    const PictureSize monitor{5, 3};
    const struct {
        const char* what;
        WallpaperPlacement placement;
        std::vector<std::string> expected;
        std::vector<Rect> reads; // only what shows is read
    } cases[] = {
        {"centred, smaller",
         {{2, 1}, {1, 1}, false},
         {" .. .. .. .. ..", " .. 00 10 .. ..", " .. .. .. .. .."},
         {{0, 0, 2, 1}}},
        {"beyond the top left corner",
         {{4, 4}, {-2, -3}, false},
         {" 23 33 .. .. ..", " .. .. .. .. ..", " .. .. .. .. .."},
         {{2, 3, 4, 4}}},
        {"beyond every side",
         {{9, 9}, {-4, -1}, false},
         {" 41 51 61 71 81", " 42 52 62 72 82", " 43 53 63 73 83"},
         {{4, 1, 9, 4}}},
        {"wholly outside",
         {{2, 2}, {5, 0}, false},
         {" .. .. .. .. ..", " .. .. .. .. ..", " .. .. .. .. .."},
         {}},
        {"tiles, cut at the right and the bottom",
         {{2, 2}, {0, 0}, true},
         {" 00 10 00 10 00", " 01 11 01 11 01", " 00 10 00 10 00"},
         {{0, 0, 2, 2}}},
        {"a tile larger than the monitor",
         {{7, 2}, {0, 0}, true},
         {" 00 10 20 30 40", " 01 11 21 31 41", " 00 10 20 30 40"},
         {{0, 0, 5, 2}}},
        {"no picture", {}, {" .. .. .. .. ..", " .. .. .. .. ..", " .. .. .. .. .."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t stride = 4 * monitor.width + 8; // rows may be padded
        std::vector<std::uint8_t> canvas(stride * monitor.height, 0xCD);
        PatternPicture picture;
        EXPECT_TRUE(Kelbrin::ComposeWallpaper(c.placement, monitor, 0x102030, picture,
                                              canvas.data(), stride));
        EXPECT_EQ(Picture(canvas, monitor, stride), c.expected);
        EXPECT_EQ(picture.reads, c.reads);
    }

    // A picture that cannot be read leaves the background colour alone.
    const std::size_t stride = 4 * monitor.width;
    std::vector<std::uint8_t> canvas(stride * monitor.height, 0xCD);
    PatternPicture unreadable(false);
    EXPECT_FALSE(Kelbrin::ComposeWallpaper({{9, 9}, {-4, -1}, false}, monitor, 0x102030, unreadable,
                                           canvas.data(), stride));
    EXPECT_EQ(Picture(canvas, monitor, stride),
              (std::vector<std::string>{" .. .. .. .. ..", " .. .. .. .. ..", " .. .. .. .. .."}));
}

} // namespace

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text, std::vector<std::uint8_t> then = {}) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), then.begin(), then.end());
    return bytes;
}

TEST(WallpaperTest, PictureHeadersTellTheirSizeBeforeAnyCodecSeesThem) {
    const std::vector<std::uint8_t> bmpHead =
        Text("BM", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}));
    const auto join = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool known, readable;
        std::uint64_t width, height;
    } cases[] = {
        {"bmp", join(bmpHead, Bytes({0x80, 2, 0, 0, 0xE0, 1, 0, 0})), true, true, 640, 480},
        {"bmp, rows from the top", join(bmpHead, Bytes({0x80, 2, 0, 0, 0x20, 0xFE, 0xFF, 0xFF})),
         true, true, 640, 480},
        {"bmp, the old header",
         Text("BM", Bytes({0,  0, 0, 0, 0,    0,    0,    0,    26, 0, 0,  0,
                           12, 0, 0, 0, 0x30, 0x75, 0x20, 0x4E, 1,  0, 24, 0})),
         true, true, 30000, 20000},
        {"bmp, cut short", bmpHead, true, false, 0, 0},
        {"png",
         Text("\x89PNG\r\n\x1a\n", join(Bytes({0, 0, 0, 13}),
                                        Text("IHDR", Bytes({0, 0, 0x75, 0x30, 0, 0, 0x4E, 0x20})))),
         true, true, 30000, 20000},
        {"png without its header chunk",
         Text("\x89PNG\r\n\x1a\n",
              join(Bytes({0, 0, 0, 13}), Text("IDAT", Bytes({0, 0, 0, 0, 0, 0, 0, 0})))),
         true, false, 0, 0},
        // A start, an application segment of 16 bytes, the frame header.
        {"jpeg",
         Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16,   'J',  'F', 'I', 'F', 0,    1,    1,    0,    0,
                1,    0,    1,    0,    0, 0xFF, 0xC0, 0,   17,  8,   0x04, 0x38, 0x07, 0x80, 3}),
         true, true, 1920, 1080},
        {"jpeg, progressive, after fill bytes",
         Bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xC2, 0, 17, 8, 0, 30, 0, 40, 3}), true, true, 40, 30},
        {"jpeg, the data before any frame header",
         Bytes(
             {0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 2, 3, 4, 5, 6, 0xFF, 0xC0, 0, 17, 8, 0, 30, 0, 40}),
         true, false, 0, 0},
        {"jpeg, a segment longer than the file",
         Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 0xFF, 0xC0, 0, 17, 8, 0, 30, 0, 40}), true,
         false, 0, 0},
        {"jpeg, the frame header cut short", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0}), true,
         false, 0, 0},
        // A 10 x 10 screen with no colour table, a control extension, then an
        // image of 20 x 8 from x = 5: the larger of the two.
        {"gif", Text("GIF89a", Bytes({10, 0, 10,   0, 0, 0, 0, 0x21, 0xF9, 4, 0, 0, 0,
                                      0,  0, 0x2C, 5, 0, 0, 0, 20,   0,    8, 0, 0})),
         true, true, 25, 10},
        {"gif with a colour table of 4",
         Text("GIF87a", Bytes({2, 0,  2,  0,  0x81, 0, 0, 1, 2, 3,    4,    5,    6,    7, 8,
                               9, 10, 11, 12, 0x2C, 0, 0, 0, 0, 0x30, 0x75, 0x20, 0x4E, 0})),
         true, true, 30000, 20000},
        {"gif without an image", Text("GIF89a", Bytes({10, 0, 10, 0, 0, 0, 0, 0x3B})), true, false,
         0, 0},
        // An image file directory at 8 with two entries: SHORT width, LONG height.
        {"tiff, little-endian", Text("II*", Bytes({0, 8, 0, 0, 0, 2, 0, 0, 1, 3, 0, 1,  0, 0, 0, 40,
                                                   0, 0, 0, 1, 1, 4, 0, 1, 0, 0, 0, 30, 0, 0, 0})),
         true, true, 40, 30},
        {"tiff, big-endian", Text("MM", Bytes({0, '*', 0, 0, 0, 8, 0, 2, 1, 0, 0, 3, 0, 0, 0, 1,
                                               0, 40,  0, 0, 1, 1, 0, 4, 0, 0, 0, 1, 0, 0, 0, 30})),
         true, true, 40, 30},
        {"tiff, its directory beyond the end", Text("II*", Bytes({0, 0xFF, 0, 0, 0})), true, false,
         0, 0},
        {"tiff without a height",
         Text("II*", Bytes({0, 8, 0, 0, 0, 1, 0, 0, 1, 3, 0, 1, 0, 0, 0, 40, 0, 0, 0})), true,
         false, 0, 0},
        {"another format", Text("RIFF\0\0\0\0WEBP"), false, false, 0, 0},
        {"nothing", {}, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Kelbrin::DeclaredSize size =
            Kelbrin::ReadDeclaredSize(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(size.known, c.known);
        EXPECT_EQ(size.readable, c.readable);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(WallpaperTest, OnlyPicturesThatFitTheBudgetReachACodec) {
    constexpr std::size_t kBudget = std::size_t{4} * 3840 * 2160;
    const struct {
        const char* what;
        Kelbrin::DeclaredSize size;
        bool decodable;
    } cases[] = {
        {"a format the codecs are asked about", {false, false, 0, 0}, true},
        {"a known format without its size", {true, false, 0, 0}, false},
        {"no pixels", {true, true, 0, 1080}, false},
        {"exactly the budget", {true, true, 3840, 2160}, true},
        {"one column more", {true, true, 3841, 2160}, false},
        {"the same pixels the other way", {true, true, 2160, 3840}, true},
        {"30000 x 20000", {true, true, 30000, 20000}, false},
        {"a thin line", {true, true, 8294400, 1}, true},
        {"sides beyond 32 bits",
         {true, true, std::uint64_t{1} << 33, std::uint64_t{1} << 33},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kelbrin::DecodableWithin(c.size, kBudget), c.decodable);
    }
    // Twice the copy of every monitor, and at least one 3840 x 2160 picture.
    EXPECT_EQ(Kelbrin::DecodeBudget(kelbrin_test::OneMonitor(1024, 768)), kBudget);
    EXPECT_EQ(Kelbrin::DecodeBudget(Monitors({{0, 0, 3840, 2160}, {3840, 0, 5760, 1080}})),
              std::size_t{2} * 4 * 5760 * 2160);
}

} // namespace
