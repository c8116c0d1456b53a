// The banner on a form: it draws in the form's strip picDisplay on each tick
// of the form's timer Timer1, composing each frame in hidden work pictures
// with raster operations and additive blends before one copy puts it on the
// strip.
//
//   forms::PictureBox picDisplay{*this};        // members of the form, placed by it
//   forms::Timer Timer1{*this};
//   Banner banner{*this, picDisplay, Timer1, BannerSprites::FromResources()};
//   ...OnLoad:   banner.Prepare();              // pictures, masks, Timer1 on
//   ...OnUnload: banner.Stop();                 // no frame after this
//
// The work pictures are 32-bit DIB sections, so the blends can be done on
// their pixels: the platform's per-pixel blend refuses a 24-bit source under
// Wine, and over pixels whose alpha is 0 it lets a channel's sum wrap into
// its neighbour. Prepare() tries the platform's blend once on known pixels;
// where it holds each channel at 255 as the banner needs, frames use it,
// elsewhere they add on the pixels themselves (AddLight, Banner.h).
//
// A frame creates no GDI object and allocates nothing: the pictures, the font
// and the text are made once by Prepare().
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "Banner.h"
#include "controls_win32.h"
#include "form_win32.h"
#include "handles_win32.h"
#include "picture_win32.h"

// The band (69 x 125) and the five sparkle sizes (28 x 28): grey on black.
struct BannerSprites {
    forms::PicturePtr hilite;
    std::array<forms::PicturePtr, kStarCount> stars;

    // The program's own bitmap resources.
    static BannerSprites FromResources();
};

// A hidden picture of the banner: a 32-bit top-down DIB section with a DC of
// its own, a transparent text background and at most one font selected.
class BannerPicture {
  public:
    BannerPicture() = default;
    ~BannerPicture();
    BannerPicture(const BannerPicture&) = delete;
    BannerPicture& operator=(const BannerPicture&) = delete;

    // width x height, all `back`; what was there goes. False when the system
    // refuses the bitmap.
    bool Make(int width, int height, COLORREF back);
    // Sized to `picture`, with its pixels and alpha 0.
    bool MakeFrom(const forms::Picture& picture);
    // Selects the font unless it is selected already (not owned).
    void UseFont(HFONT font);

    bool Valid() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels; call GdiFlush() first when GDI has drawn since.
    PixelView Pixels() const { return PixelView{bits_, width_, height_, width_}; }

  private:
    void Release();

    forms::MemoryDc dc_;
    forms::GdiBitmap bitmap_;
    HGDIOBJ originalBitmap_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
    HFONT font_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

class Banner {
  public:
    // Takes over the strip (black, its click, its repaint) and the timer
    // (30 ms, off, its tick).
    Banner(forms::Form& form, forms::PictureBox& picDisplay, forms::Timer& Timer1,
           BannerSprites sprites);
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    // The preparation at the form's load: work pictures, masks, the sweep's
    // start, Timer1 on. The banner shows `text` (the home-page address).
    void Prepare(const std::string& text = HomePageUrl);
    // Composes one frame and puts it on picDisplay (Timer1's tick).
    void DrawFrame();
    // The form's unload: Timer1 off, no frame after it.
    void Stop() { Timer1.SetEnabled(false); }
    // Click of picDisplay: hands HomePageUrl to the shell's "open".
    void OpenHomePage();

    const BannerState& State() const { return state_; }
    const std::string& BannerText() const { return bannerText_; }
    // True when the platform's blend holds channels at 255 and frames use it.
    bool UsesPlatformBlend() const { return platformBlend_; }
    int FramesDrawn() const { return framesDrawn_; }
    // The work pictures, for the form's repaint and for tests.
    const BannerPicture& picBuffer() const { return picBuffer_; }
    const BannerPicture& picText() const { return picText_; }
    const BannerPicture& picTextM() const { return picTextM_; }
    const BannerPicture& PictextB() const { return PictextB_; }

  private:
    void ResizePIC(BannerPicture& picIN, COLORREF back);
    void pTextOut(BannerPicture& picIN, const std::wstring& sIn, const char* sFont,
                  std::int16_t iFontSize, bool bFontBold, std::int16_t xPos, std::int16_t yPos,
                  COLORREF lColor);
    void ClearBuffer();
    void Cleartext();
    void ApplyHiLite(std::int32_t X);
    void ApplyStar(std::int16_t img, std::int32_t X, std::int32_t Y);
    void Blend(BannerPicture& dest, const BannerPicture& src, std::int32_t x, std::int32_t y);
    bool ProbePlatformBlend() const;

    forms::Form& form_;
    forms::PictureBox& picDisplay;
    forms::Timer& Timer1;
    BannerSprites sprites_;
    BannerState state_;
    std::string bannerText_;
    std::wstring bannerTextWide_;
    std::uint32_t blendFunction_ = 0;
    bool platformBlend_ = false;
    bool prepared_ = false;
    int framesDrawn_ = 0;

    // The font of the letters, made once; declared before the pictures that
    // select it, so it outlives them.
    forms::GdiFont font_;
    std::string fontName_;
    std::int16_t fontSize_ = 0;
    bool fontBold_ = false;

    BannerPicture picBuffer_;
    BannerPicture picBlank_;
    BannerPicture picText_;
    BannerPicture picTextM_;
    BannerPicture PictextB_;
    BannerPicture picHilite_;
    std::array<BannerPicture, kStarCount> picStar_;
};
