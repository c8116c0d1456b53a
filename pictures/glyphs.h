// The selection boxes of the settings dialog's mode rows, 12 x 12, drawn for
// a black dialog: an empty box, and the same box filled blue.
#pragma once

#include "image.h"

namespace pictures {

constexpr int kBoxSize = 12;
constexpr Rgba kBoxFrame = Rgb(200, 200, 200);

Image MakeBoxGlyph(bool filled);

} // namespace pictures
