/*
 * Registers a windowless control with its container for its lifetime, and marks its rectangle for
 * repainting whenever it moves, shows, hides or goes.
 */
#include "graphic_win32.h"

#include "container_win32.h"

namespace forms {

Graphic::Graphic(Container& container) : Control(container) {
    container_.Add(this);
}

Graphic::~Graphic() {
    container_.Remove(this);
    // Removed before the repaint is asked for, so the container redraws that area without it.
    Invalidate();
}

bool Graphic::TakesMouse() const {
    return onMouseDown || onMouseMove || onMouseUp || onClick;
}

void Graphic::Placed(const RECT& old) {
    if (HWND hwnd = container_.Hwnd()) {
        // The rectangle it left is repainted too; Invalidate then covers the new rectangle_.
        InvalidateRect(hwnd, &old, FALSE);
    }
    Invalidate();
}

void Graphic::SetVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        Invalidate();
    }
}

void Graphic::Invalidate() const {
    if (HWND hwnd = container_.Hwnd()) {
        InvalidateRect(hwnd, &rect_, FALSE);
    }
}

} // namespace forms
