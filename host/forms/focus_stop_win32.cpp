#include "focus_stop_win32.h"

namespace forms {

namespace {
const wchar_t kFocusStopClass[] = L"OrvanelFocusStop";
} // namespace

FocusStop::FocusStop(Container& parent) : Container(&parent), ChildWindow(parent) {
    tabStop_ = true;
    rect_ = RECT{0, 0, 0, 0};
    CreateIfParentReady();
}

FocusStop::~FocusStop() {
    Destroy();
}

void FocusStop::CreateIn(HWND parentHwnd) {
    if (!RegisterClassOnce(kFocusStopClass, 0, nullptr)) {
        return;
    }
    // No size: nothing of the container's picture or mouse is taken.
    Create(kFocusStopClass, 0, WS_CHILD | TabStopStyle() | VisibilityStyle(), L"", 0, 0, 0, 0,
           parentHwnd);
    WindowReady();
}

} // namespace forms
