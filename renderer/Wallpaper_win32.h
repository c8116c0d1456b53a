// The user's wallpaper over Win32 and the Windows Imaging Component: which
// desktop the thread runs on, the wallpaper's file and style, the background
// colour, and the picture decoded and scaled to just what a monitor shows.
// The rules of placing it are Wallpaper.h's.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ScreenCopy_win32.h"
#include "Wallpaper.h"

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

// The user's wallpaper as the system draws it on `monitor`, at its size: all
// of the above, with COM for the time it takes. Running out of memory or GDI
// objects throws std::bad_alloc.
std::unique_ptr<DibBitmap> UsersWallpaper(const ScreenLayout& screen, const Monitor& monitor);

} // namespace Kelbrin
