// The screen copy behind the renderer's desktop picture, and the bitmap that
// holds it (and the wallpaper where that shows instead).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>

#include "Kelbrin_V103.h"
#include "dib_win32.h"

namespace Kelbrin {

// The screen copy: a DIB section whose rows can be read from the top.
// Running out of memory or GDI objects throws std::bad_alloc.
class DibBitmap final : public ScreenBitmap {
  public:
    DibBitmap(int width, int height) : dib_(width, height) {
        if (!dib_.Valid()) {
            throw std::bad_alloc();
        }
    }

    HDC dc() const { return dib_.Dc(); }
    int Width() const override { return dib_.Width(); }
    int Height() const override { return dib_.Height(); }
    // Already 32 bits per pixel; only GDI's pending drawing must reach the bits.
    void ConvertTo32Bits() override { ::GdiFlush(); }
    const std::uint8_t* ScanLine(int row) const override {
        return reinterpret_cast<const std::uint8_t*>(dib_.Row(row));
    }
    // The rows one after another, 4 * Width() bytes each, for drawing into.
    std::uint8_t* Pixels() { return reinterpret_cast<std::uint8_t*>(dib_.Row(0)); }

  private:
    orvanel::DibSection dib_;
};

// Copies Width x Height pixels of `source` from (left, top), 1:1.
std::unique_ptr<DibBitmap> CopyFrom(HDC source, int width, int height, int left = 0, int top = 0);

// Width x Height pixels of the screen as the user sees it, from (left, top) of
// the virtual screen: by default the primary monitor's top left.
std::unique_ptr<DibBitmap> CopyScreen(int width, int height, int left = 0, int top = 0);

} // namespace Kelbrin
