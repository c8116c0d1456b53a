/*
 * Places a control in its container: pixel moves clamp sizes and report the change through Placed,
 * while moves and reads in twips convert through the container's scale.
 */
#include "control_win32.h"

#include <algorithm>

#include "container_win32.h"
#include "twips.h"

namespace forms {

void Control::Move(int left, int top, int width, int height) {
    RECT old = rect_;
    // A negative width or height becomes zero, so the right and bottom edges never lie before the
    // left and top.
    rect_ = RECT{left, top, left + std::max(width, 0), top + std::max(height, 0)};
    Placed(old);
}

void Control::MoveTwips(double left, double top, double width, double height) {
    const RECT r = container_.PixelRect(left, top, width, height);
    Move(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

double Control::LeftTwips() const {
    return PixelsToTwips(Left(), container_.TwipsPerPixelX());
}
double Control::TopTwips() const {
    return PixelsToTwips(Top(), container_.TwipsPerPixelY());
}
double Control::WidthTwips() const {
    return PixelsToTwips(Width(), container_.TwipsPerPixelX());
}
double Control::HeightTwips() const {
    return PixelsToTwips(Height(), container_.TwipsPerPixelY());
}

} // namespace forms
