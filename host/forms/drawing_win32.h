// Drawing services over GDI that the forms and controls call for: a part of a
// picture stretched onto a rectangle, a vertical two-colour gradient, raster
// operations between drawing surfaces, and the additive blend of one
// persistent image onto another. Rectangles are in pixels of the DC; a
// container turns twips into them (Container::PixelRect).
//
//   forms::StretchCopy(dc, box.PixelRect(0, 0, 1500, 60), skinDc, {0, 0, 4, 4});
//   forms::GradientVertical(dc, {0, 0, 0, 0, 0x8000}, {100, 20, 0, 0, 0});
//   forms::RasterCopy(work.Dc(), 0, 0, 64, 64, mask.Dc(), 0, 0, forms::RasterOp::And);
//   forms::AddBlend(back.Surface(), 10, 5, light.Surface(), {0, 0, 32, 32});
#pragma once

#include <windows.h>

#include "gradient.h"
#include "picture_win32.h"

namespace forms {

// Copies `part` of `source` stretched onto `dest` (each pixel taken whole,
// no smoothing); 1:1 when the sizes agree.
void StretchCopy(HDC dc, const RECT& dest, HDC source, const RECT& part);

// Fills the rectangle from the first corner up to, not including, the second:
// `top`'s colour at its top row, shading towards `bottom`'s.
void GradientVertical(HDC dc, const GradientVertex& top, const GradientVertex& bottom);

enum class RasterOp : DWORD {
    Copy = SRCCOPY,   // the source
    And = SRCAND,     // destination AND source
    Paint = SRCPAINT, // destination OR source
};

// width x height pixels from (sx, sy) of `source` onto (x, y) of `dest`.
void RasterCopy(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                RasterOp op);

// Adds `part` of `source`, at 254/255 of its strength, onto `dest` with its
// top left at (x, y): each channel held at 255 (blend.h). Clipped to both
// images; allocates nothing. The platform's own blend does not hold the
// channels everywhere, so the sum is made here, on the images' pixels.
void AddBlend(PersistentImage& dest, int x, int y, const PersistentImage& source, RECT part);

} // namespace forms
