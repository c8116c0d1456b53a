/*
 * Copies a width by height block of a device context, or of the screen, starting at a given point,
 * into a new DIB bitmap of that size with no scaling.
 */
#include "ScreenCopy_win32.h"

#include "handles_win32.h"

namespace Kelbrin {

std::unique_ptr<DibBitmap> CopyFrom(HDC source, int width, int height, int left, int top) {
    // Throws std::bad_alloc before any copy when the DIB cannot be made.
    auto bitmap = std::make_unique<DibBitmap>(width, height);
    ::StretchBlt(bitmap->dc(), 0, 0, width, height, source, left, top, width, height, SRCCOPY);
    return bitmap;
}

std::unique_ptr<DibBitmap> CopyScreen(int width, int height, int left, int top) {
    const orvanel::WindowDc screen(nullptr);
    return CopyFrom(screen.get(), width, height, left, top);
}

} // namespace Kelbrin
