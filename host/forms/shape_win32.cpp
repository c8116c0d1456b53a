#include "shape_win32.h"

namespace forms {

void Shape::SetBorderColor(COLORREF colour) {
    colour_ = colour;
    Invalidate();
}

void Shape::Paint(HDC dc) {
    // One pixel wide, inside the shape's rectangle.
    GdiPen pen(CreatePen(PS_INSIDEFRAME, 1, colour_));
    Selection keepPen(dc, pen.get());
    Selection keepBrush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
}

} // namespace forms
