/*
 * Implements the user-control base: a child window whose drawing lives in a PersistentImage the
 * size of its scale area and is painted back from that image. CreateIn registers the class, makes
 * the window and builds the image. It then runs the property handler and OnResize in that order,
 * each through detail::RunHandler. A later WM_SIZE resizes the image and runs OnResize again. With
 * a transparent back style, the container's content is drawn under the control by shifting the
 * viewport to the container's origin.
 */
#include "user_control_win32.h"

#include "handlers_win32.h"

namespace forms {

namespace {
const wchar_t kUserControlClass[] = L"OrvanelUserControl";
}

UserControl::UserControl(Container& parent, std::optional<PropertyBag> stored)
    : Container(&parent), ChildWindow(parent), stored_(std::move(stored)) {
    font_ = parent.DrawingFont();
    tabStop_ = true;
}

UserControl::~UserControl() {
    Destroy();
}

void UserControl::CreateIn(HWND parentHwnd) {
    if (!RegisterClassOnce(kUserControlClass, 0, nullptr)) {
        return;
    }
    // Unless a font was set on the control, it takes the ambient font at creation, so a container
    // font changed after construction is still followed.
    if (!fontSet_) {
        font_ = AmbientFont();
    }
    DWORD style = WS_CHILD | TabStopStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | VisibilityStyle();
    if (!Create(kUserControlClass, 0, style, L"", rect_.left, rect_.top, Width(), Height(),
                parentHwnd)) {
        return;
    }
    // The image exists before the handlers run, so they can draw on it.
    image_.Resize(ScaleWidth(), ScaleHeight(), backColor_);
    SetBkMode(image_.Dc(), TRANSPARENT);
    WindowReady();
    if (stored_) {
        detail::RunHandler([this] { OnReadProperties(*stored_); });
    } else {
        detail::RunHandler([this] { OnInitProperties(); });
    }
    detail::RunHandler([this] { OnResize(); });
}

void UserControl::SetBackStyle(BackStyle style) {
    backStyle_ = style;
    if (Hwnd()) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void UserControl::PaintBehind(HDC dc, const RECT& area) {
    // What the container shows under the control: its picture and the
    // windowless controls, drawn with the container's origin.
    Container& parent = Parent();
    POINT old;
    // For a control at (10,20), the area {0,0,5,5} becomes {10,20,15,25} in the container. The
    // viewport origin (-10,-20) puts container point (10,20) at DC point (0,0).
    SetViewportOrgEx(dc, -rect_.left, -rect_.top, &old);
    RECT inParent = area;
    OffsetRect(&inParent, rect_.left, rect_.top);
    parent.PaintContentFor(dc, inParent);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void UserControl::Cls() {
    if (!image_.Valid()) {
        return;
    }
    if (backStyle_ == BackStyle::Transparent) {
        RECT all{0, 0, image_.Width(), image_.Height()};
        PaintBehind(image_.Dc(), all);
    } else {
        image_.Fill(backColor_);
    }
    InvalidateRect(Hwnd(), nullptr, FALSE);
}

void UserControl::SetFocus() {
    if (Hwnd()) {
        ::SetFocus(Hwnd());
    }
}

void UserControl::ForwardMouse(Graphic& part) {
    // The lambdas hold this, so the part must not raise mouse events after the control is gone.
    part.onMouseDown = [this](const MouseArgs& a) { OnMouseDown(a); };
    part.onMouseMove = [this](const MouseArgs& a) { OnMouseMove(a); };
    part.onMouseUp = [this](const MouseArgs& a) { OnMouseUp(a); };
}

PropertyBag UserControl::SaveProperties() {
    PropertyBag bag;
    detail::RunHandler([&] { OnWriteProperties(bag); });
    return bag;
}

void UserControl::PaintBackground(HDC dc, const RECT& area) {
    if (image_.Valid()) {
        PaintFromImage(dc, area, image_);
    } else if (backStyle_ == BackStyle::Transparent) {
        PaintBehind(dc, area);
    } else {
        Container::PaintBackground(dc, area);
    }
}

void UserControl::OnButtonPressed() {
    if (!HasFocus()) {
        SetFocus();
    }
}

LRESULT UserControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // This runs only after CreateIn made the image. A WM_SIZE sent while the window is being
        // made is left to the OnResize that CreateIn runs itself.
        if (Hwnd() && image_.Valid()) {
            image_.Resize(ScaleWidth(), ScaleHeight(), backColor_);
            detail::RunHandler([this] { OnResize(); });
        }
        return 0;
    }
    return Container::HandleMessage(message, wParam, lParam);
}

} // namespace forms
