// The banner's pointing hand, 32 x 32: white with a black outline, the tip of
// the index finger on the hot spot; everything else is transparent.
#pragma once

#include "image.h"

namespace pictures {

constexpr int kCursorSize = 32;
constexpr int kHandHotX = 12;
constexpr int kHandHotY = 1;

Image MakeHandCursor();

} // namespace pictures
