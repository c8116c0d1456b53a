#include "shape_win32.h"

#include <algorithm>

namespace forms {

void Shape::SetBorderColor(COLORREF colour) {
    colour_ = colour;
    Invalidate();
}

void Shape::SetBorderWidth(int pixels) {
    width_ = std::max(pixels, 1);
    Invalidate();
}

void Shape::Paint(HDC dc) {
    GdiPen pen(CreatePen(PS_INSIDEFRAME, width_, colour_));
    Selection keepPen(dc, pen.get());
    Selection keepBrush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
}

} // namespace forms
