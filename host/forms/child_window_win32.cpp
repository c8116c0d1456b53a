/*
 * Ties a windowed control to its container: the constructor registers it and the destructor
 * removes it, and the container calls CreateIn once its own window exists. The shown and enabled
 * states live in fields, so a window made later starts with them.
 */
#include "child_window_win32.h"

#include "container_win32.h"

namespace forms {

ChildWindow::ChildWindow(Container& parent) : Control(parent) {
    // A 100 by 100 pixel place until the control is moved.
    rect_ = RECT{0, 0, 100, 100};
    container_.Add(this);
}

ChildWindow::~ChildWindow() {
    container_.Remove(this);
}

void ChildWindow::CreateIfParentReady() {
    // Does nothing when the window already exists, so a second call makes no second window.
    if (container_.Hwnd() && !ControlHwnd()) {
        CreateIn(container_.Hwnd());
    }
}

DWORD ChildWindow::VisibilityStyle() const {
    return (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
}

void ChildWindow::Placed(const RECT&) {
    if (HWND h = ControlHwnd()) {
        MoveWindow(h, rect_.left, rect_.top, Width(), Height(), TRUE);
    }
}

void ChildWindow::SetWindowVisible(bool visible) {
    visible_ = visible;
    if (HWND h = ControlHwnd()) {
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(h, visible ? SW_SHOWNA : SW_HIDE);
    }
}

void ChildWindow::SetWindowEnabled(bool enabled) {
    enabled_ = enabled;
    if (HWND h = ControlHwnd()) {
        EnableWindow(h, enabled ? TRUE : FALSE);
    }
}

} // namespace forms
