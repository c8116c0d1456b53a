/*
 * Implements the drawing services on GDI and on the raw pixels of persistent images: stretched
 * copies, vertical gradients, raster copies and the additive blend, which clips to both images
 * before it touches any pixel.
 */
#include "drawing_win32.h"

#include <algorithm>

#include "blend.h"

namespace forms {

void StretchCopy(HDC dc, const RECT& dest, HDC source, const RECT& part) {
    int w = dest.right - dest.left, h = dest.bottom - dest.top;
    int sw = part.right - part.left, sh = part.bottom - part.top;
    // An empty or inverted rectangle on either side draws nothing.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    if (w == sw && h == sh) {
        BitBlt(dc, dest.left, dest.top, w, h, source, part.left, part.top, SRCCOPY);
        return;
    }
    // COLORONCOLOR drops rows and columns instead of mixing them; the DC's previous mode is
    // restored afterwards.
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dest.left, dest.top, w, h, source, part.left, part.top, sw, sh, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

void GradientVertical(HDC dc, const GradientVertex& top, const GradientVertex& bottom) {
    TRIVERTEX corners[2] = {
        {top.x, top.y, top.red, top.green, top.blue, top.alpha},
        {bottom.x, bottom.y, bottom.red, bottom.green, bottom.blue, bottom.alpha},
    };
    // A single rectangle running from vertex 0 to vertex 1.
    GRADIENT_RECT span{0, 1};
    GradientFill(dc, corners, 2, &span, 1, GRADIENT_FILL_RECT_V);
}

void RasterCopy(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                RasterOp op) {
    BitBlt(dest, x, y, width, height, source, sx, sy, static_cast<DWORD>(op));
}

void AddBlend(PersistentImage& dest, int x, int y, const PersistentImage& source, RECT part) {
    if (!dest.Valid() || !source.Valid()) {
        return;
    }
    // Clip the part to the source, then to where it lands in the destination.
    RECT whole{0, 0, source.Width(), source.Height()};
    if (!IntersectRect(&part, &part, &whole)) {
        return;
    }
    // Example: x = -3 with a part 10 pixels wide on a destination 100 wide gives left 0 and right
    // 7, and sx then starts 3 pixels into the part.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + static_cast<int>(part.right - part.left), dest.Width());
    int bottom = std::min(y + static_cast<int>(part.bottom - part.top), dest.Height());
    if (right <= left || bottom <= top) {
        return;
    }
    GdiFlush(); // what GDI drew must be in the pixels first
    // The source row keeps the same offset from the destination row, so clipping at the top skips
    // the same number of source rows.
    int sx = part.left + (left - x), sy = part.top + (top - y);
    for (int row = top; row < bottom; ++row) {
        AddBlendRow(dest.Row(row) + left, source.Row(sy + row - top) + sx,
                    static_cast<std::size_t>(right - left));
    }
}

} // namespace forms
