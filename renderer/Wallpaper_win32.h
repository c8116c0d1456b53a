// The user's wallpaper over Win32 and the Windows Imaging Component: which
// desktop the thread runs on, the wallpaper's file and style, the background
// colour, and the picture decoded and scaled to just what a monitor shows.
// The rules of placing it are Wallpaper.h's.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ScreenCopy_win32.h"
#include "Wallpaper.h"
#include "handles_win32.h"

namespace Kelbrin {

// The name of the desktop the calling thread runs on, in UTF-8; empty when
// the system does not tell.
std::string ThreadDesktopName();

// The desktop's background colour, as 0xRRGGBB.
std::uint32_t BackgroundColour();

// The style the user chose, from WallpaperStyle and TileWallpaper under
// HKCU\Control Panel\Desktop; a value that is not a string counts as absent.
WallpaperStyle ReadWallpaperStyle();

// The file of the wallpaper the user set for the monitor called
// `monitorName` (the system's device name) over `area`: the monitor's own
// where the system keeps one per monitor, else the one for all. Where that
// file cannot be opened, the system's own copy of the current wallpaper.
// Empty when there is no wallpaper. COM must be initialised on the thread.
std::wstring WallpaperFile(const std::string& monitorName, const Rect& area, WallpaperStyle style);
// The file to read for the wallpaper set as `file`: that one, or where it
// cannot be opened, the system's own copy (TranscodedWallpaper in the user's
// %APPDATA%\Microsoft\Windows\Themes) if there is one. Empty for none set.
std::wstring UsableWallpaperFile(const std::wstring& file);

// What a monitor's wallpaper is drawn from.
struct WallpaperRequest {
    WallpaperStyle style = WallpaperStyle::Fill;
    std::uint32_t background = 0; // 0xRRGGBB
    Rect monitor;                 // the monitor, on the virtual screen
    Rect allMonitors;             // the box around every monitor
    std::size_t budget = 0;       // the most bytes a decoded picture may take
};

// The monitor's wallpaper drawn into `canvas` (the monitor's size) from the
// picture in `file`, or from `size` bytes at `bytes`: the background colour,
// and the picture where the style puts it. False, leaving the background
// colour alone, where the picture cannot be decoded or would take more than
// the budget. COM must be initialised on the thread.
bool DrawWallpaperFile(const std::wstring& file, const WallpaperRequest& request,
                       DibBitmap& canvas);
bool DrawWallpaperBytes(const std::uint8_t* bytes, std::size_t size,
                        const WallpaperRequest& request, DibBitmap& canvas);

// The user's wallpaper as the system draws it on `monitor`, into `canvas` of
// the monitor's size: all of the above, with COM for the time it takes.
void DrawUsersWallpaper(const ScreenLayout& screen, const Monitor& monitor, DibBitmap& canvas);
// The same into a bitmap of its own. Running out of memory or GDI objects
// throws std::bad_alloc.
std::unique_ptr<DibBitmap> UsersWallpaper(const ScreenLayout& screen, const Monitor& monitor);

// The user's wallpaper for a monitor, made on a thread of its own while the
// renderer sets up its window; its rows are there once ConvertTo32Bits has
// returned, which waits for it, at most kLongestWait ms (then the background
// colour shows). `ready` hears, on the caller's thread, what the making took
// (0 when it was not waited for). Given the thread of another (`after`), it
// starts once that one is done. Making the bitmap may throw std::bad_alloc.
class PendingWallpaper final : public ScreenBitmap {
  public:
    static constexpr DWORD kLongestWait = 5000;

    PendingWallpaper(const ScreenLayout& screen, const Monitor& monitor,
                     std::function<void(double milliseconds)> ready, HANDLE after = nullptr);
    PendingWallpaper(const PendingWallpaper&) = delete;
    PendingWallpaper& operator=(const PendingWallpaper&) = delete;
    ~PendingWallpaper() override;

    int Width() const override;
    int Height() const override;
    void ConvertTo32Bits() override;
    const std::uint8_t* ScanLine(int row) const override;
    // A handle of the thread that makes it, of its own; empty without one.
    orvanel::KernelHandle Thread() const;

  private:
    static orvanel::KernelHandle Duplicate(HANDLE handle);
    struct Job;
    static void Run(Job& job);
    static DWORD WINAPI Work(void* data);

    std::shared_ptr<Job> job_;
    std::function<void(double)> ready_;
    orvanel::KernelHandle thread_;
    std::unique_ptr<DibBitmap> late_; // the background colour, for a wallpaper not ready in time
    bool waited_ = false;
};

} // namespace Kelbrin
