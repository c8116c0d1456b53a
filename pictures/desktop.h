// A plausible desktop as a user leaves it: wallpaper, a column of icons with
// their labels, two open windows and the taskbar. It is the texture of the
// effect's stills and the stand-in desktop where no real one is captured.
#pragma once

#include "image.h"

namespace pictures {

constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;
constexpr int kTaskbarHeight = 30;

// Drawn for 1024 x 768; other sizes scale the layout.
Image MakeDesktop(int width = kDesktopWidth, int height = kDesktopHeight);

} // namespace pictures
