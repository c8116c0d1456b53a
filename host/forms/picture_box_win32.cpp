/*
 * A child window that holds windowless controls and offers a drawing DC: the class's own window
 * DC, or with AutoRedraw a persistent image that repaints the window. PrepareDc and the setters
 * keep both DCs in step with the font and fore colour; the image is sized on creation, on WM_SIZE
 * and when AutoRedraw turns on.
 */
#include "picture_box_win32.h"

#include "handlers_win32.h"

namespace forms {

namespace {
const wchar_t kPictureClass[] = L"OrvanelPicture";
} // namespace

PictureBox::PictureBox(Container& parent) : Container(&parent), ChildWindow(parent) {
    // Until the window exists the box takes its parent's font; CreateIn takes it again unless a
    // font was set in the meantime.
    font_ = parent.DrawingFont();
    CreateIfParentReady();
}

void PictureBox::OnFontChanged() {
    fontSet_ = true;
    // Each DC exists only once it has been made, so each is updated only if present.
    if (windowDc_) {
        SelectObject(windowDc_, DrawingFontHandle());
    }
    if (image_.Valid()) {
        image_.SelectFont(DrawingFontHandle());
    }
}

PictureBox::~PictureBox() {
    // While this object is whole: its font and image are still selected into
    // the window's own DC and the image DC.
    Destroy();
}

void PictureBox::CreateIn(HWND parentHwnd) {
    // The class's own DC keeps the font and text settings between calls, so
    // Dc() can hand it out for the life of the window.
    if (!RegisterClassOnce(kPictureClass, CS_OWNDC, nullptr)) {
        return;
    }
    if (!fontSet_) {
        font_ = Parent().DrawingFont();
    }
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | VisibilityStyle() |
                  TabStopStyle() | (border_ ? WS_BORDER : 0);
    if (!Create(kPictureClass, ControlParentStyle(), style, L"", rect_.left, rect_.top, Width(),
                Height(), parentHwnd)) {
        return;
    }
    // With CS_OWNDC this DC stays the window's for its whole life, so it is fetched once here and
    // never released; WM_NCDESTROY clears it.
    windowDc_ = GetDC(Hwnd());
    PrepareDc(windowDc_);
    if (autoRedraw_) {
        SizeImage();
        Cls();
    }
    WindowReady();
}

void PictureBox::PrepareDc(HDC dc) {
    if (!dc) {
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, foreColor_);
    // The image's DC gets its font through the image, any other DC by direct selection.
    if (dc == image_.Dc()) {
        image_.SelectFont(DrawingFontHandle());
    } else {
        SelectObject(dc, DrawingFontHandle());
    }
}

void PictureBox::SizeImage() {
    if (!Hwnd()) {
        return;
    }
    // Text settings go into the image DC only when this call created the image.
    bool fresh = !image_.Valid();
    if (image_.Resize(ScaleWidth(), ScaleHeight(), backColor_) && fresh) {
        PrepareDc(image_.Dc());
    }
}

void PictureBox::SetAutoRedraw(bool on) {
    if (on == autoRedraw_) {
        return;
    }
    autoRedraw_ = on;
    if (on && Hwnd()) {
        SizeImage();
        Cls();
    }
}

void PictureBox::SetBorder(bool on) {
    border_ = on;
    if (HWND h = Hwnd()) {
        LONG style = GetWindowLongW(h, GWL_STYLE);
        SetWindowLongW(h, GWL_STYLE, on ? (style | WS_BORDER) : (style & ~WS_BORDER));
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void PictureBox::SetAutoSize(bool on) {
    autoSize_ = on;
    // Reapplies the current picture, so turning auto-size on sizes the box at once.
    SetPicture(picture_);
}

void PictureBox::SetPicture(PicturePtr picture) {
    picture_ = std::move(picture);
    if (autoSize_ && picture_) {
        // Two pixels for the one-pixel border on each side; e.g. a 100×50 picture with a border
        // makes the box 102×52.
        int frame = border_ ? 2 : 0;
        Move(rect_.left, rect_.top, picture_->Width() + frame, picture_->Height() + frame);
    }
    if (autoRedraw_ && Hwnd()) {
        SizeImage();
        if (picture_) {
            // Drawn at its own size at the top left of the image, not stretched.
            picture_->Draw(image_.Dc(), 0, 0, picture_->Width(), picture_->Height());
        }
    }
    if (Hwnd()) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void PictureBox::SetForeColor(COLORREF colour) {
    foreColor_ = colour;
    if (windowDc_) {
        SetTextColor(windowDc_, colour);
    }
    if (image_.Valid()) {
        SetTextColor(image_.Dc(), colour);
    }
}

HDC PictureBox::Dc() {
    return autoRedraw_ ? image_.Dc() : windowDc_;
}

void PictureBox::Cls() {
    if (autoRedraw_ && image_.Valid()) {
        image_.Fill(backColor_);
        if (picture_) {
            picture_->Draw(image_.Dc(), 0, 0, picture_->Width(), picture_->Height());
        }
    }
    if (Hwnd()) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void PictureBox::PaintBackground(HDC dc, const RECT& area) {
    if (autoRedraw_ && image_.Valid()) {
        // With an image, it alone paints the area: the container's background, the picture and
        // onPaint are all skipped.
        PaintFromImage(dc, area, image_);
        return;
    }
    Container::PaintBackground(dc, area);
    if (picture_) {
        picture_->Draw(dc, 0, 0, picture_->Width(), picture_->Height());
    }
    if (onPaint) {
        // Runs through the gate like any handler, so an exception in the program's drawing code
        // stops there.
        detail::RunHandler([&] { onPaint(dc); });
    }
}

LRESULT PictureBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The image follows the window's new size before the message goes on to the container.
    if (message == WM_SIZE && autoRedraw_) {
        SizeImage();
    }
    if (message == WM_NCDESTROY) {
        // The class DC goes with the window; clearing it keeps the setters and PrepareDc from
        // touching it afterwards.
        windowDc_ = nullptr;
    }
    return Container::HandleMessage(message, wParam, lParam);
}

} // namespace forms
