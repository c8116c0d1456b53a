// A 32-bit top-down DIB section selected into a memory DC of its own: GDI
// draws into it through Dc(), and its pixels lie row after row in memory, the
// top row first, one 0x00RRGGBB word each (blue in the lowest byte).
//
//   orvanel::DibSection dib(640, 480);
//   if (dib.Valid()) {
//       PatBlt(dib.Dc(), 0, 0, 640, 480, BLACKNESS);
//       GdiFlush();                          // before the bits are read
//       std::uint32_t first = dib.Row(0)[0];
//   }
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "handles_win32.h"

namespace orvanel {

// A 32-bit top-down DIB section of width x height pixels; `bits` gets its
// first row. Null when the system refuses it.
inline GdiBitmap CreateTopDownDib(int width, int height, void** bits) {
    *bits = nullptr;
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!bitmap || !*bits) {
        *bits = nullptr;
        return nullptr;
    }
    return bitmap;
}

class DibSection {
  public:
    // Not Valid() when the system refuses the bitmap or its DC.
    DibSection(int width, int height) {
        dc_.reset(CreateCompatibleDC(nullptr));
        bitmap_ = CreateTopDownDib(width, height, &bits_);
        if (!dc_ || !bitmap_) {
            bitmap_.reset();
            dc_.reset();
            bits_ = nullptr;
            return;
        }
        selection_.emplace(dc_.get(), bitmap_.get());
        width_ = width;
        height_ = height;
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_.get(); }
    HBITMAP Bitmap() const { return bitmap_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Call GdiFlush() first when GDI has drawn since.
    std::uint32_t* Row(int y) const {
        return static_cast<std::uint32_t*>(bits_) + static_cast<std::size_t>(y) * width_;
    }

  private:
    // Declared so that the selection goes first, then the bitmap, then the DC.
    MemoryDc dc_;
    GdiBitmap bitmap_;
    std::optional<Selection> selection_;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace orvanel
