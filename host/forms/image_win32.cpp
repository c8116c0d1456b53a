/*
 * Draws its picture stretched over its rectangle in the container's DC; with no picture it draws
 * nothing.
 */
#include "image_win32.h"

namespace forms {

void Image::SetPicture(PicturePtr picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void Image::Paint(HDC dc) {
    if (picture_) {
        picture_->Draw(dc, rect_.left, rect_.top, Width(), Height());
    }
}

} // namespace forms
