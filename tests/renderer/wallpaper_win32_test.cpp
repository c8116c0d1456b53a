// The wallpaper's Win32 side against the real system: the desktop's name, the
// registry's style, and pictures of every format the system's codecs read,
// whole and damaged, drawn onto a monitor's canvas. Bad input gives the
// wallpaper or the background colour, never a crash or a hang.
#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h>
#include <wincodec.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Wallpaper_win32.h"
#include "com_ref_win32.h"
#include "handles_win32.h"
#include "wallpaper_pictures_win32.h"

namespace {

using Kelbrin::DibBitmap;
using Kelbrin::Rect;
using Kelbrin::WallpaperRequest;
using Kelbrin::WallpaperStyle;
using namespace kelbrin_test;

// Compared with the low 24 bits of canvas pixels, which hold red, green and blue from high to low,
// the order the system colour test below builds.
constexpr std::uint32_t kBackground = 0x3A6EA5;

// Sets allMonitors to the monitor too, so any style that spans the whole screen sees the same area
// as one monitor. The budget, 4 × 3840 × 2160 = 33,177,600, is the size of a 3840 × 2160 canvas at
// four bytes a pixel.
WallpaperRequest Request(WallpaperStyle style, const Rect& monitor) {
    WallpaperRequest request;
    request.style = style;
    request.background = kBackground;
    request.monitor = monitor;
    request.allMonitors = monitor;
    request.budget = std::size_t{4} * 3840 * 2160;
    return request;
}

// Reads pixel x of row y as four bytes at offset 4 × x. The memcpy avoids an unaligned or aliasing
// read, and the mask drops the top byte so only the colour is compared.
std::uint32_t At(const DibBitmap& canvas, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, canvas.ScanLine(y) + 4 * x, 4);
    return p & 0xFFFFFF;
}

// Checks each of the three 8-bit channels on its own. For example, 0x80FF00 against 0x60FF10
// differs by 32, 0 and 16, so it passes at tolerance 40 and fails at 0.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) {
            return false;
        }
    }
    return true;
}

// Stops at the first pixel that differs. A canvas with no pixels counts as all background.
bool AllBackground(const DibBitmap& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (At(canvas, x, y) != kBackground) {
                return false;
            }
        }
    }
    return true;
}

// Every test holds com_ for its whole body, so the codec calls made through Kelbrin run while it
// exists.
class WallpaperWin32Test : public ::testing::Test {
  protected:
    orvanel::ComApartment com_;
};

TEST_F(WallpaperWin32Test, EveryFormatIsDrawnAsTheStylePlacesIt) {
    // 40 x 30, red on the left half and blue on the right; Fit on a 80 x 90
    // monitor makes it 80 x 60 from y = 15, the background above and below.
    for (const Format& format : AllFormats()) {
        SCOPED_TRACE(format.name);
        const std::vector<std::uint8_t> bytes = EncodeHalves(format, 40, 30);
        ASSERT_FALSE(bytes.empty());
        DibBitmap canvas(80, 90);
        ASSERT_TRUE(Kelbrin::DrawWallpaperBytes(
            bytes.data(), bytes.size(), Request(WallpaperStyle::Fit, {0, 0, 80, 90}), canvas));
        // Lossless formats must give the exact colours. Lossy ones may drift up to 40 in each
        // channel.
        const int tolerance = format.lossy ? 40 : 0;
        // Fit scales by min(80 / 40, 90 / 30) = 2, so the picture covers rows 15 to 74. Rows 5 and
        // 84 fall outside it.
        EXPECT_EQ(At(canvas, 40, 5), kBackground);
        EXPECT_EQ(At(canvas, 40, 84), kBackground);
        // Row 45 is in the picture. Column 10 lies in the scaled left half, which spans columns 0
        // to 39, and column 70 lies in the right half.
        EXPECT_TRUE(Near(At(canvas, 10, 45), kLeftColour, tolerance))
            << std::hex << At(canvas, 10, 45);
        EXPECT_TRUE(Near(At(canvas, 70, 45), kRightColour, tolerance))
            << std::hex << At(canvas, 70, 45);
    }
}

TEST_F(WallpaperWin32Test, FilesAreFoundByWidePathsAndMissingOnesGiveTheBackground) {
    wchar_t folder[MAX_PATH];
    ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
    // A name no ANSI code page holds whole.
    const std::wstring path = std::wstring(folder) + L"\u58c1\u7d19_\u03a9_\u0416.png";
    const std::vector<std::uint8_t> bytes = EncodeHalves(AllFormats()[1], 40, 30);
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    // The canvas matches the picture's 40 × 30, so Stretch maps each pixel one to one and exact
    // equality holds.
    DibBitmap canvas(40, 30);
    EXPECT_TRUE(
        Kelbrin::DrawWallpaperFile(path, Request(WallpaperStyle::Stretch, {0, 0, 40, 30}), canvas));
    EXPECT_EQ(At(canvas, 5, 5), kLeftColour);
    EXPECT_EQ(At(canvas, 35, 25), kRightColour);
    ::DeleteFileW(path.c_str());

    // The same canvas still holds the earlier picture. A failed draw must paint over all of it
    // with the background.
    EXPECT_FALSE(
        Kelbrin::DrawWallpaperFile(path, Request(WallpaperStyle::Stretch, {0, 0, 40, 30}), canvas));
    EXPECT_TRUE(AllBackground(canvas));
}

TEST_F(WallpaperWin32Test, AFileThatIsGoneGivesWayToTheSystemsOwnCopy) {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(::GetTempPathW(MAX_PATH, temp), 0u);
    // A user folder of the test's own, with the system's copy of the wallpaper.
    const std::wstring appData = std::wstring(temp) + L"wallpaper-appdata-\u00e9";
    const std::wstring themes = appData + L"\\Microsoft\\Windows\\Themes";
    // CreateDirectoryW makes only one level at a time, so each parent is made first. A folder left
    // by an earlier run only makes the call fail, and its result is ignored.
    for (const wchar_t* part :
         {L"", L"\\Microsoft", L"\\Microsoft\\Windows", L"\\Microsoft\\Windows\\Themes"}) {
        ::CreateDirectoryW((appData + part).c_str(), nullptr);
    }
    const std::wstring transcoded = themes + L"\\TranscodedWallpaper";
    const std::wstring present = std::wstring(temp) + L"wallpaper-present.bmp";
    const std::wstring gone = std::wstring(temp) + L"wallpaper-gone.bmp";
    ASSERT_TRUE(WriteFileBytes(present, EncodeHalves(AllFormats()[0], 4, 4)));
    ::DeleteFileW(gone.c_str());
    // The caller's APPDATA is saved so it can be put back. Passing nullptr on the way out removes
    // the variable if it was not set before.
    wchar_t saved[MAX_PATH] = L"";
    const bool hadAppData = ::GetEnvironmentVariableW(L"APPDATA", saved, MAX_PATH) > 0;
    ::SetEnvironmentVariableW(L"APPDATA", appData.c_str());

    // An empty name stays empty even though no system copy exists yet.
    EXPECT_EQ(Kelbrin::UsableWallpaperFile(L""), L"");
    EXPECT_EQ(Kelbrin::UsableWallpaperFile(present), present);
    // Without the system's copy the name stays, and reads as undecodable.
    EXPECT_EQ(Kelbrin::UsableWallpaperFile(gone), gone);
    ASSERT_TRUE(WriteFileBytes(transcoded, EncodeHalves(AllFormats()[2], 4, 4)));
    // Once TranscodedWallpaper exists under the test's APPDATA, a missing file is swapped for it.
    // A file that exists is still kept as it is.
    EXPECT_EQ(Kelbrin::UsableWallpaperFile(gone), transcoded);
    EXPECT_EQ(Kelbrin::UsableWallpaperFile(present), present);

    ::SetEnvironmentVariableW(L"APPDATA", hadAppData ? saved : nullptr);
    ::DeleteFileW(transcoded.c_str());
    ::DeleteFileW(present.c_str());
}

TEST_F(WallpaperWin32Test, DamagedPicturesGiveThePictureOrTheBackgroundAndNeverHang) {
    // Where the build asks for it, the versions also go to a folder: the
    // decoder's fuzz target replays them.
    const char* corpus = std::getenv("ORVANEL_WALLPAPER_CORPUS");
    if (corpus) {
        ::CreateDirectoryA(corpus, nullptr);
    }
    // The counter runs across all formats, so every corpus file name is unique.
    int written = 0;
    for (const Format& format : AllFormats()) {
        SCOPED_TRACE(format.name);
        const std::vector<std::uint8_t> whole = EncodeHalves(format, 40, 30);
        for (const Damaged& damaged : DamagedVersions(format, whole)) {
            SCOPED_TRACE(damaged.what);
            if (corpus) {
                const std::string name =
                    std::string(corpus) + "\\" + format.name + "-" + std::to_string(written++);
                WriteFileBytes(std::wstring(name.begin(), name.end()), damaged.bytes);
            }
            DibBitmap canvas(64, 48);
            // The steady clock times each decode on its own. Any damaged version that takes a
            // second or more fails the test.
            const auto start = std::chrono::steady_clock::now();
            const bool drawn =
                Kelbrin::DrawWallpaperBytes(damaged.bytes.data(), damaged.bytes.size(),
                                            Request(WallpaperStyle::Fill, {0, 0, 64, 48}), canvas);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            // Whatever the damage, a failed draw must leave nothing but the background.
            if (!drawn) {
                EXPECT_TRUE(AllBackground(canvas));
            }
            // Versions marked Background must fail to draw. Any other version may either draw or
            // fail.
            if (damaged.outcome == Outcome::Background) {
                EXPECT_FALSE(drawn);
            }
        }
    }
}

// Sets a value under HKCU\Control Panel\Desktop for the test's time, and puts
// back what was there.
class DesktopValue {
  public:
    // Reads the current value up to the size of saved_, of any type. Its type and byte count are
    // kept so the destructor can write it back unchanged.
    explicit DesktopValue(const wchar_t* name) : name_(name) {
        DWORD bytes = sizeof saved_;
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name, RRF_RT_ANY,
                              &type_, saved_, &bytes) == ERROR_SUCCESS;
        size_ = bytes;
    }
    // Restores the saved bytes with their original type. If there was no value before, it deletes
    // the one the test made.
    ~DesktopValue() {
        if (had_) {
            ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name_, type_, saved_,
                              size_);
        } else {
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name_);
        }
    }
    // The size passed counts the terminating null as well as the characters.
    void SetText(const wchar_t* text) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name_, REG_SZ, text,
                          static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    void SetNumber(DWORD number) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name_, REG_DWORD, &number,
                          sizeof number);
    }
    void Remove() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", name_); }

  private:
    const wchar_t* name_;
    bool had_ = false;
    DWORD type_ = 0;
    BYTE saved_[512] = {};
    DWORD size_ = 0;
};

// Each case sets both values before reading, so no case depends on the one before it. A string the
// reader does not know, a value of another type and a style that is absent all give Center unless
// TileWallpaper is "1".
TEST_F(WallpaperWin32Test, StyleComesFromTheRegistryStringsAndOtherTypesCountAsAbsent) {
    DesktopValue style(L"WallpaperStyle");
    DesktopValue tile(L"TileWallpaper");
    const struct {
        const char* what;
        const wchar_t* style; // null: a number value instead; empty: absent
        DWORD styleNumber;
        const wchar_t* tile;
        WallpaperStyle expected;
    } cases[] = {
        {"fill", L"10", 0, L"0", WallpaperStyle::Fill},
        {"span", L"22", 0, L"0", WallpaperStyle::Span},
        {"tile", L"0", 0, L"1", WallpaperStyle::Tile},
        {"unknown", L"7", 0, L"0", WallpaperStyle::Center},
        {"style as a number, not a string", nullptr, 10, L"0", WallpaperStyle::Center},
        {"style absent, tiled", L"", 0, L"1", WallpaperStyle::Tile},
        {"garbage", L"\u58c1x", 0, L"\u58c1", WallpaperStyle::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null style writes a REG_DWORD, an empty one removes the value, and any other is
        // written as REG_SZ.
        if (!c.style) {
            style.SetNumber(c.styleNumber);
        } else if (!*c.style) {
            style.Remove();
        } else {
            style.SetText(c.style);
        }
        tile.SetText(c.tile);
        EXPECT_EQ(Kelbrin::ReadWallpaperStyle(), c.expected);
    }
}

TEST_F(WallpaperWin32Test, ThreadsTellTheDesktopTheyRunOn) {
    // The test's own thread is expected to run on the interactive desktop.
    EXPECT_EQ(Kelbrin::ThreadDesktopName(), "Default");
    // A desktop of its own, as the secure screensaver desktop is.
    const HDESK own = ::CreateDesktopW(L"Screen-saver", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(own, nullptr);
    struct Visit {
        HDESK desktop;
        std::string seen;
    } visit{own, {}};
    // A new thread, which has no window yet and so may change its desktop.
    const orvanel::KernelHandle thread(::CreateThread(
        nullptr, 0,
        [](void* data) -> DWORD {
            auto* v = static_cast<Visit*>(data);
            // If the switch fails, seen stays empty and the final check fails.
            if (::SetThreadDesktop(v->desktop)) {
                v->seen = Kelbrin::ThreadDesktopName();
            }
            return 0;
        },
        &visit, 0, nullptr));
    ASSERT_TRUE(thread);
    ::WaitForSingleObject(thread.get(), INFINITE);
    const std::string seen = visit.seen;
    ::CloseDesktop(own);
    EXPECT_EQ(seen, "Screen-saver");
}

TEST_F(WallpaperWin32Test, WithoutAWallpaperTheMonitorShowsTheBackgroundColour) {
    DesktopValue file(L"Wallpaper");
    // An empty Wallpaper value means there is no file to draw, so only the colour is left.
    file.SetText(L"");
    const Kelbrin::ScreenLayout screen{{0, 0, 32, 24},
                                       {0, 0, 32, 24},
                                       {Kelbrin::Monitor{{0, 0, 32, 24}, true, "\\\\.\\DISPLAY1"}}};
    const std::unique_ptr<DibBitmap> canvas = Kelbrin::UsersWallpaper(screen, screen.monitors[0]);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Width(), 32);
    EXPECT_EQ(canvas->Height(), 24);
    // A COLORREF keeps red in its low byte. It is rearranged into the high-to-low red, green, blue
    // layout that At returns.
    const COLORREF colour = ::GetSysColor(COLOR_DESKTOP);
    const std::uint32_t expected =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    EXPECT_EQ(At(*canvas, 0, 0), expected);
    EXPECT_EQ(At(*canvas, 31, 23), expected);

    // The same made beside the caller: there once ConvertTo32Bits returns,
    // also when it is made after another.
    int heard = 0;
    // before gets an empty callback. pending is then made with before's thread, to check that
    // building after another wallpaper also works.
    Kelbrin::PendingWallpaper before(screen, screen.monitors[0], {});
    Kelbrin::PendingWallpaper pending(
        screen, screen.monitors[0], [&](double) { ++heard; }, before.Thread().get());
    EXPECT_EQ(pending.Width(), 32);
    EXPECT_EQ(pending.Height(), 24);
    // The second call must not notify again, so the callback is counted exactly once.
    pending.ConvertTo32Bits();
    pending.ConvertTo32Bits();
    EXPECT_EQ(heard, 1);
    std::uint32_t first, last;
    // The pixels are read straight from the pending wallpaper's rows, the first pixel of row 0 and
    // the last of row 23.
    std::memcpy(&first, pending.ScanLine(0), 4);
    std::memcpy(&last, pending.ScanLine(23) + 4 * 31, 4);
    EXPECT_EQ(first & 0xFFFFFF, expected);
    EXPECT_EQ(last & 0xFFFFFF, expected);
}

} // namespace
