/*
 * Wraps GDI bitmaps in two ways. A Picture holds one read-only bitmap made from a resource, a .bmp
 * file, raw pixels or a handle; every factory ends in FromBitmap, which gives null for a null
 * handle. Draw and DrawPart stretch the picture onto a DC through a temporary memory DC. A
 * PersistentImage owns a memory DC with a top-down DIB section selected into it, so GDI drawing
 * through Dc() and direct writes through Row() reach the same pixels. Release puts the DC's
 * original bitmap and font back before the DC and bitmap are freed.
 */
#include "picture_win32.h"

#include <algorithm>
#include <vector>

#include "dib_win32.h"
#include "drawing_win32.h"

namespace forms {

Picture::Picture(GdiBitmap bitmap) : bitmap_(std::move(bitmap)) {
    BITMAP info{};
    if (bitmap_ && GetObjectW(bitmap_.get(), sizeof info, &info)) {
        width_ = info.bmWidth;
        // A top-down DIB reports a negative height, so -25 is stored as 25.
        height_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
}

std::shared_ptr<const Picture> Picture::FromBitmap(GdiBitmap bitmap) {
    if (!bitmap) {
        return nullptr;
    }
    return std::shared_ptr<const Picture>(new Picture(std::move(bitmap)));
}

std::shared_ptr<const Picture> Picture::FromResource(int id) {
    return FromResource(MAKEINTRESOURCEW(id));
}

std::shared_ptr<const Picture> Picture::FromResource(const wchar_t* name) {
    return FromBitmap(GdiBitmap(static_cast<HBITMAP>(
        LoadImageW(ModuleInstance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
}

std::shared_ptr<const Picture> Picture::FromFile(const std::wstring& path) {
    return FromBitmap(GdiBitmap(static_cast<HBITMAP>(LoadImageW(
        nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION))));
}

std::shared_ptr<const Picture> Picture::FromPixels(int width, int height,
                                                   const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) {
        return nullptr;
    }
    void* bits = nullptr;
    GdiBitmap bitmap = CreateTopDownDib(width, height, &bits);
    if (!bitmap) {
        return nullptr;
    }
    // Copies exactly width * height values in order, and the DIB is top-down like the input: 3 x 2
    // reads six pixels.
    std::copy(pixels, pixels + static_cast<std::size_t>(width) * height,
              static_cast<std::uint32_t*>(bits));
    // Flushes the thread's queued GDI calls so that they and the direct pixel writes keep their
    // order.
    GdiFlush();
    return FromBitmap(std::move(bitmap));
}

void Picture::Draw(HDC dc, int x, int y, int width, int height) const {
    DrawPart(dc, RECT{x, y, x + width, y + height}, RECT{0, 0, width_, height_});
}

void Picture::DrawPart(HDC dc, const RECT& dest, const RECT& part) const {
    if (!bitmap_ || dest.right <= dest.left || dest.bottom <= dest.top) {
        return;
    }
    // GDI reads a bitmap only while it is selected into a DC, so each call makes a memory DC
    // compatible with the target.
    MemoryDc source(CreateCompatibleDC(dc));
    if (!source) {
        return;
    }
    Selection keep(source.get(), bitmap_.get());
    StretchCopy(dc, dest, source.get(), part);
}

PersistentImage::~PersistentImage() {
    Release();
}

void PersistentImage::Release() {
    if (dc_) {
        if (originalFont_) {
            SelectObject(dc_.get(), originalFont_);
        }
        if (originalBitmap_) {
            SelectObject(dc_.get(), originalBitmap_);
        }
    }
    originalFont_ = nullptr;
    originalBitmap_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool PersistentImage::Resize(int width, int height, COLORREF fill) {
    // Sizes below 1 become 1: Resize(0, 25) makes a 1 x 25 image.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // At the same size nothing changes, and `fill` is not applied.
    if (Valid() && width == width_ && height == height_) {
        return true;
    }
    void* bits = nullptr;
    GdiBitmap bitmap = CreateTopDownDib(width, height, &bits);
    if (!bitmap) {
        return false;
    }
    if (!dc_) {
        dc_.reset(CreateCompatibleDC(nullptr));
        if (!dc_) {
            return false;
        }
        // Set only when the DC is first made; it stays through later Resize calls.
        SetBkMode(dc_.get(), TRANSPARENT);
    }
    {
        // Fill the new bitmap and carry the old picture over.
        MemoryDc work(CreateCompatibleDC(nullptr));
        Selection keep(work.get(), bitmap.get());
        RECT all{0, 0, width, height};
        GdiBrush brush(CreateSolidBrush(fill));
        FillRect(work.get(), &all, brush.get());
        if (bitmap_) {
            // Growing 309 x 25 to 400 x 30 copies the old 309 x 25 pixels into the top-left
            // corner, and the rest keeps `fill`. On the first Resize there is no old bitmap, so
            // the whole image is `fill`.
            BitBlt(work.get(), 0, 0, std::min(width, width_), std::min(height, height_), dc_.get(),
                   0, 0, SRCCOPY);
        }
    }
    // The block above has already ended, so the new bitmap is out of `work` before it goes into
    // dc_, since GDI lets a bitmap sit in only one DC at a time.
    HGDIOBJ previous = SelectObject(dc_.get(), bitmap.get());
    if (!originalBitmap_) {
        // Only the first selection returns the DC's own bitmap. Later ones return the previous
        // bitmap of this image, which is freed and must not be kept.
        originalBitmap_ = previous;
    }
    bitmap_ = std::move(bitmap); // the old one is no longer selected: deleted here
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void PersistentImage::Fill(COLORREF colour) {
    if (!Valid()) {
        return;
    }
    RECT all{0, 0, width_, height_};
    GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc_.get(), &all, brush.get());
}

void PersistentImage::SelectFont(HFONT font) {
    if (!dc_ || !font) {
        return;
    }
    HGDIOBJ previous = SelectObject(dc_.get(), font);
    if (!originalFont_) {
        // As with the bitmap, only the DC's first font is kept for Release to put back.
        originalFont_ = previous;
    }
}

void PersistentImage::CopyTo(HDC dest, const RECT& area) const {
    if (Valid()) {
        // The source and the destination use the same coordinates.
        BitBlt(dest, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_.get(),
               area.left, area.top, SRCCOPY);
    }
}

} // namespace forms
