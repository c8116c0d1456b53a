#include "Banner_win32.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "app.h"
#include "font_description.h"

// ---------------------------------------------------------------- BannerPicture

BannerPicture::~BannerPicture() {
    Release();
}

void BannerPicture::Release() {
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
    font_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool BannerPicture::Make(int width, int height, COLORREF back) {
    Release();
    if (width <= 0 || height <= 0) {
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down: row 0 first in memory
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_.reset(CreateCompatibleDC(nullptr));
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc_ || !bitmap_ || !bits) {
        Release();
        return false;
    }
    originalBitmap_ = SelectObject(dc_.get(), bitmap_.get());
    SetBkMode(dc_.get(), TRANSPARENT);
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    // COLORREF is 0x00BBGGRR, a pixel 0x00RRGGBB.
    const std::uint32_t pixel = static_cast<std::uint32_t>(GetRValue(back)) << 16 |
                                static_cast<std::uint32_t>(GetGValue(back)) << 8 | GetBValue(back);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        bits_[i] = pixel;
    }
    return true;
}

bool BannerPicture::MakeFrom(const forms::Picture& picture) {
    if (!Make(picture.Width(), picture.Height(), RGB(0, 0, 0))) {
        return false;
    }
    forms::MemoryDc source(CreateCompatibleDC(nullptr));
    if (!source) {
        return false;
    }
    forms::Selection keep(source.get(), picture.Handle());
    BitBlt(dc_.get(), 0, 0, width_, height_, source.get(), 0, 0, SRCCOPY);
    GdiFlush();
    // No alpha of its own: the blend then only adds.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
        bits_[i] &= 0x00FFFFFF;
    }
    return true;
}

void BannerPicture::UseFont(HFONT font) {
    if (!dc_ || !font || font == font_) {
        return;
    }
    HGDIOBJ previous = SelectObject(dc_.get(), font);
    if (!originalFont_) {
        originalFont_ = previous;
    }
    font_ = font;
}

// ---------------------------------------------------------------- Banner

Banner::Banner(forms::Form& form, forms::PictureBox& picDisplay, forms::Timer& Timer1,
               BannerSprites sprites)
    : form_(form), picDisplay(picDisplay), Timer1(Timer1), sprites_(std::move(sprites)) {
    picDisplay.SetBackColor(RGB(0, 0, 0));
    picDisplay.onPaint = [this](HDC dc) {
        // Between frames a repaint shows the last one.
        if (prepared_ && picBuffer_.Valid()) {
            BitBlt(dc, 0, 0, picBuffer_.Width(), picBuffer_.Height(), picBuffer_.Dc(), 0, 0,
                   SRCCOPY);
        }
    };
    picDisplay.onClick = [this] { OpenHomePage(); };
    Timer1.SetInterval(kFrameMs);
    Timer1.SetEnabled(false);
    Timer1.onTick = [this] { DrawFrame(); };
}

void Banner::ResizePIC(BannerPicture& picIN, COLORREF back) {
    // The strip's size when it has a window, else the size it is laid out with.
    int width = picDisplay.Width();
    int height = picDisplay.Height();
    if (picDisplay.Hwnd()) {
        width = picDisplay.ScaleWidth();
        height = picDisplay.ScaleHeight();
    }
    picIN.Make(width, height, back);
}

void Banner::pTextOut(BannerPicture& picIN, const std::wstring& sIn, const char* sFont,
                      std::int16_t iFontSize, bool bFontBold, std::int16_t xPos, std::int16_t yPos,
                      COLORREF lColor) {
    if (!picIN.Valid()) {
        return;
    }
    // The font is made again only when it changes: never in a frame.
    if (!font_ || fontName_ != sFont || fontSize_ != iFontSize || fontBold_ != bFontBold) {
        forms::WindowDc screen(nullptr);
        const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
        std::wstring face(sFont, sFont + std::strlen(sFont)); // ASCII names
        // Two-valued edges: the mask and stencil are combined bit by bit, so a
        // smoothed edge would mix colours.
        forms::GdiFont font(CreateFontW(
            -forms::FontHeightPixels(iFontSize, dpi), 0, 0, 0, bFontBold ? FW_BOLD : FW_NORMAL,
            FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
            NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
        if (!font) {
            return;
        }
        // Pictures holding the old font take the new one before it goes.
        for (BannerPicture* pic : {&picBuffer_, &picText_, &picTextM_, &PictextB_}) {
            if (pic->Valid()) {
                pic->UseFont(font.get());
            }
        }
        font_ = std::move(font);
        fontName_ = sFont;
        fontSize_ = iFontSize;
        fontBold_ = bFontBold;
    }
    picIN.UseFont(font_.get());
    SetTextColor(picIN.Dc(), lColor);
    TextOutW(picIN.Dc(), xPos, yPos, sIn.c_str(), static_cast<int>(sIn.size()));
}

void Banner::ClearBuffer() {
    BitBlt(picBuffer_.Dc(), 0, 0, picBuffer_.Width(), picBuffer_.Height(), picBlank_.Dc(), 0, 0,
           SRCCOPY);
}

void Banner::Cleartext() {
    BitBlt(picText_.Dc(), 0, 0, picBuffer_.Width(), picBuffer_.Height(), picBlank_.Dc(), 0, 0,
           SRCCOPY);
}

void Banner::Blend(BannerPicture& dest, const BannerPicture& src, std::int32_t x, std::int32_t y) {
    if (!dest.Valid() || !src.Valid()) {
        return;
    }
    if (platformBlend_) {
        BLENDFUNCTION function;
        std::memcpy(&function, &blendFunction_, sizeof function);
        GdiAlphaBlend(dest.Dc(), x, y, src.Width(), src.Height(), src.Dc(), 0, 0, src.Width(),
                      src.Height(), function);
        return;
    }
    GdiFlush(); // the letters drawn by GDI must be in the pixels first
    const PixelView from = src.Pixels();
    AddLight(dest.Pixels(), ConstPixelView{from.pixels, from.width, from.height, from.stride}, x,
             y);
}

void Banner::ApplyHiLite(std::int32_t X) {
    Blend(picText_, picHilite_, X, 0);
}

void Banner::ApplyStar(std::int16_t img, std::int32_t X, std::int32_t Y) {
    if (img >= 0 && img < kStarCount) {
        Blend(picBuffer_, picStar_[img], X, Y);
    }
}

bool Banner::ProbePlatformBlend() const {
    // Pixels where holding at 255 matters: the letters under the band's
    // centre, a lone blue overflow beside full green, and a plain sum.
    constexpr int kCount = 4;
    const std::uint32_t dest[kCount] = {0x00C8C864, 0x0000FFF0, 0x00102030, 0x00000000};
    const std::uint32_t src[kCount] = {0x00AEAEAE, 0x00000140, 0x00404040, 0x00FFFFFF};
    BannerPicture d, s;
    if (!d.Make(kCount, 1, RGB(0, 0, 0)) || !s.Make(kCount, 1, RGB(0, 0, 0))) {
        return false;
    }
    for (int i = 0; i < kCount; ++i) {
        d.Pixels().pixels[i] = dest[i];
        s.Pixels().pixels[i] = src[i];
    }
    BLENDFUNCTION function;
    std::memcpy(&function, &blendFunction_, sizeof function);
    if (!GdiAlphaBlend(d.Dc(), 0, 0, kCount, 1, s.Dc(), 0, 0, kCount, 1, function)) {
        return false;
    }
    GdiFlush();
    for (int i = 0; i < kCount; ++i) {
        if ((d.Pixels().pixels[i] & 0x00FFFFFF) != (AddLightPixel(dest[i], src[i]) & 0x00FFFFFF)) {
            return false;
        }
    }
    return true;
}

void Banner::Prepare(const std::string& text) {
    const COLORREF black = RGB(0, 0, 0);
    ResizePIC(picBuffer_, black);
    ResizePIC(picBlank_, black);
    ResizePIC(picText_, black);
    ResizePIC(picTextM_, RGB(255, 255, 255));
    ResizePIC(PictextB_, black);
    if (sprites_.hilite) {
        picHilite_.MakeFrom(*sprites_.hilite);
    }
    for (int i = 0; i < kStarCount; ++i) {
        if (sprites_.stars[i]) {
            picStar_[i].MakeFrom(*sprites_.stars[i]);
        }
    }
    blendFunction_ = PackBlendFunction(kBannerBlend);
    platformBlend_ = ProbePlatformBlend();

    bannerText_ = text;
    bannerTextWide_.assign(bannerText_.begin(), bannerText_.end()); // ASCII
    pTextOut(picTextM_, bannerTextWide_, kBannerFont, kBannerFontPoints, false, kTextX, kTextY,
             kMaskLetterColor);
    pTextOut(PictextB_, bannerTextWide_, kBannerFont, kBannerFontPoints, false, kTextX, kTextY,
             kStencilLetterColor);
    state_.Prepare();
    prepared_ = true;
    Timer1.SetEnabled(true);
}

void Banner::DrawFrame() {
    if (!prepared_) {
        return;
    }
    const BannerFramePlan plan = state_.NextFrame();
    const int width = picText_.Width();
    const int height = picText_.Height();

    ClearBuffer();
    Cleartext();
    pTextOut(picText_, bannerTextWide_, kBannerFont, kBannerFontPoints, false, kTextX, kTextY,
             kLetterColor);
    ApplyHiLite(plan.hiLiteX);
    // Only the letters keep their colour and band; their shapes are cut out
    // of the frame and filled with them.
    BitBlt(picText_.Dc(), 0, 0, width, height, PictextB_.Dc(), 0, 0, SRCAND);
    BitBlt(picBuffer_.Dc(), 0, 0, width, height, picTextM_.Dc(), 0, 0, SRCAND);
    BitBlt(picBuffer_.Dc(), 0, 0, width, height, picText_.Dc(), 0, 0, SRCPAINT);
    if (plan.star != kNoStar) {
        ApplyStar(plan.star, kStarX, kStarY);
    }
    if (HDC display = picDisplay.Dc()) {
        BitBlt(display, 0, 0, picDisplay.ScaleWidth(), picDisplay.ScaleHeight(), picBuffer_.Dc(), 0,
               0, SRCCOPY);
    }
    ++framesDrawn_;
}

void Banner::OpenHomePage() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    ShellExecuteA(form_.Hwnd(), "open", HomePageUrl, "", "", SW_SHOWNORMAL);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}
