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
// The work pictures are persistent images without windows (32-bit DIB
// sections), so the blends can work on their pixels: the platform's per-pixel
// blend refuses a 24-bit source under Wine, and over pixels whose alpha is 0
// it lets a channel's sum wrap into its neighbour. Prepare() tries the
// platform's blend once on known pixels; where it holds each channel at 255
// as the banner needs, frames use it, elsewhere they add on the pixels
// (forms::AddBlend).
//
// A frame creates no GDI object and allocates nothing: the pictures, the font
// and the text are made once by Prepare().
//
// The strip is a tab stop, a link to a screen reader, named by its address.
// With the focus, once the form shows focus cues, a dotted rectangle stands
// around it over every frame. Its keys are the form's to hand on
// (picDisplay.onKeyDown); the form's Enter reaches OpenHomePage through it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "Banner.h"
#include "font_description.h"
#include "handles_win32.h"
#include "picture_box_win32.h"
#include "picture_win32.h"
#include "timer_win32.h"

namespace forms {
class Form;
}

// The band (69 x 125) and the five sparkle sizes (28 x 28): grey on black.
struct BannerSprites {
    forms::PicturePtr hilite;
    std::array<forms::PicturePtr, kStarCount> stars;

    // The program's own bitmap resources.
    static BannerSprites FromResources();
};

class Banner {
  public:
    // Takes over the strip (black, the pointing hand, its click, its repaint)
    // and the timer (30 ms, off, its tick).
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
    void Stop();
    // Click of picDisplay: hands HomePageUrl to the shell's "open".
    void OpenHomePage();

    const BannerState& State() const { return state_; }
    const std::string& BannerText() const { return bannerText_; }
    // True when the platform's blend holds channels at 255 and frames use it.
    bool UsesPlatformBlend() const { return platformBlend_; }
    int FramesDrawn() const { return framesDrawn_; }
    // The work pictures, for tests.
    const forms::PersistentImage& picBuffer() const { return picBuffer_; }
    const forms::PersistentImage& picTextM() const { return picTextM_; }
    const forms::PersistentImage& PictextB() const { return PictextB_; }

  private:
    // The focus rectangle over the strip, when it is to be shown.
    void DrawFocusCue(HDC dc);
    void ResizePIC(forms::PersistentImage& picIN, COLORREF back);
    void pTextOut(forms::PersistentImage& picIN, const std::wstring& sIn, const char* sFont,
                  std::int16_t iFontSize, bool bFontBold, std::int16_t xPos, std::int16_t yPos,
                  COLORREF lColor);
    void ClearBuffer();
    void Cleartext();
    void ApplyHiLite(std::int32_t X);
    void ApplyStar(std::int16_t img, std::int32_t X, std::int32_t Y);
    void Blend(forms::PersistentImage& dest, forms::PersistentImage& src, std::int32_t x,
               std::int32_t y);
    bool ProbePlatformBlend() const;

    forms::Form& form_;
    forms::PictureBox& picDisplay_;
    forms::Timer& Timer1_;
    BannerSprites sprites_;
    BannerState state_;
    std::string bannerText_;
    std::wstring bannerTextWide_;
    std::uint32_t blendFunction_ = 0;
    bool platformBlend_ = false;
    bool prepared_ = false;
    int framesDrawn_ = 0;

    // The font of the letters, made when first asked for; declared before the
    // pictures that select it, so it outlives them.
    orvanel::GdiFont font_;
    forms::FontDescription fontDesc_;

    forms::PersistentImage picBuffer_;
    forms::PersistentImage picBlank_;
    forms::PersistentImage picText_;
    forms::PersistentImage picTextM_;
    forms::PersistentImage PictextB_;
    forms::PersistentImage picHilite_;
    std::array<forms::PersistentImage, kStarCount> picStar_;
};
