/*
 * Drives the settings dialog's animated banner using the form's strip and timer. The constructor
 * wires up the strip's paint, click, focus and accessibility callbacks and the timer's tick.
 * Prepare sizes the hidden work pictures, loads the sprites, packs and probes the blend, draws the
 * two letter masks and starts Timer1. Each tick runs DrawFrame, which asks BannerState for the
 * frame's plan, builds letters, band and sparkle in picBuffer_, and copies the result onto the
 * strip. prepared_ stops ticks and repaints from using the pictures before Prepare has made them.
 */
#include "Banner_win32.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "app.h"
#include "blend.h"
#include "drawing_win32.h"
#include "font_win32.h"
#include "form_win32.h"
#include "resource_ids.h"
#include "window_win32.h"

namespace {

// The top byte of a sprite's pixels is its alpha for the platform's blend:
// none, so that the blend only adds.
void LoadSprite(forms::PersistentImage& into, const forms::PicturePtr& picture) {
    if (!picture || !into.Resize(picture->Width(), picture->Height(), RGB(0, 0, 0))) {
        return;
    }
    into.Fill(RGB(0, 0, 0));
    picture->Draw(into.Dc(), 0, 0, picture->Width(), picture->Height());
    // GdiFlush finishes any batched GDI drawing before the pixels are read and changed directly
    // through Row.
    GdiFlush();
    for (int y = 0; y < into.Height(); ++y) {
        std::uint32_t* row = into.Row(y);
        for (int x = 0; x < into.Width(); ++x) {
            // Only the top byte is cleared, which makes every pixel's alpha 0; the colour channels
            // keep what Draw put on the black fill.
            row[x] &= 0x00FFFFFF;
        }
    }
}

// On the platform's little-endian layout the lowest byte comes first in memory. The copy therefore
// puts the packed value's lowest byte into BlendOp and the highest into AlphaFormat, in the order
// PackBlendFunction gave them.
BLENDFUNCTION ToBlendFunction(std::uint32_t packed) {
    BLENDFUNCTION function;
    static_assert(sizeof function == sizeof packed);
    std::memcpy(&function, &packed, sizeof function);
    return function;
}

} // namespace

BannerSprites BannerSprites::FromResources() {
    BannerSprites sprites;
    // LoadSprite later skips any null PicturePtr left here, so that sprite stays unloaded.
    sprites.hilite = forms::Picture::FromResource(IDB_BAND);
    const int stars[kStarCount] = {IDB_STAR0, IDB_STAR1, IDB_STAR2, IDB_STAR3, IDB_STAR4};
    for (int i = 0; i < kStarCount; ++i) {
        sprites.stars[i] = forms::Picture::FromResource(stars[i]);
    }
    return sprites;
}

Banner::Banner(forms::Form& form, forms::PictureBox& picDisplay, forms::Timer& Timer1,
               BannerSprites sprites)
    : form_(form), picDisplay_(picDisplay), Timer1_(Timer1), sprites_(std::move(sprites)) {
    picDisplay_.SetBackColor(RGB(0, 0, 0));
    // A resource cursor: shared, never destroyed.
    picDisplay_.SetMouseIcon(
        LoadCursorW(forms::ModuleInstance(), MAKEINTRESOURCEW(IDC_POINTING_HAND)));
    // Before Prepare, or while picBuffer_ has no pixels, a repaint draws only the focus cue.
    picDisplay_.onPaint = [this](HDC dc) {
        // Between frames a repaint shows the last one.
        if (prepared_ && picBuffer_.Valid()) {
            picBuffer_.CopyTo(dc, RECT{0, 0, picBuffer_.Width(), picBuffer_.Height()});
        }
        DrawFocusCue(dc);
    };
    picDisplay_.onClick = [this] { OpenHomePage(); };
    picDisplay_.SetTabStop(true);
    // These handlers invalidate without erasing (FALSE). The next paint copies the last frame
    // again and adds or drops the dotted rectangle to match the new focus state.
    auto repaint = [this] {
        if (HWND h = picDisplay_.Hwnd()) {
            InvalidateRect(h, nullptr, FALSE);
        }
    };
    picDisplay_.onGotFocus = repaint;
    picDisplay_.onLostFocus = repaint;
    picDisplay_.onCuesChanged = repaint;
    picDisplay_.SetAccessible(std::make_shared<forms::AccessibleControl>(
        [this] {
            forms::AccessibleDescription d;
            d.role = forms::AccessibleRole::Link;
            // Subtracting 1 from sizeof leaves out the terminating null.
            d.name.assign(HomePageUrl, HomePageUrl + sizeof HomePageUrl - 1); // ASCII
            d.defaultAction = L"ジャンプ";
            return d;
        },
        [this] { OpenHomePage(); }));
    Timer1_.SetInterval(kFrameMs);
    // The timer stays off until Prepare has made the pictures, so no tick reaches DrawFrame before
    // then.
    Timer1_.SetEnabled(false);
    Timer1_.onTick = [this] { DrawFrame(); };
}

void Banner::Stop() {
    Timer1_.SetEnabled(false);
}

void Banner::ResizePIC(forms::PersistentImage& picIN, COLORREF back) {
    // The strip's client size once it has a window, else the size it is laid
    // out with.
    int width = picDisplay_.Width();
    int height = picDisplay_.Height();
    if (picDisplay_.Hwnd()) {
        width = picDisplay_.ScaleWidth();
        height = picDisplay_.ScaleHeight();
    }
    // For a strip laid out at kBannerWidth x kBannerHeight, every work picture becomes 309 x 25.
    // That is the area DrawFrame combines and copies.
    if (picIN.Resize(width, height, back)) {
        picIN.Fill(back);
    }
}

// Builds the font only when the description differs from the last one. Prepare's two calls create
// it, and every DrawFrame call reuses it.
void Banner::pTextOut(forms::PersistentImage& picIN, const std::wstring& sIn, const char* sFont,
                      std::int16_t iFontSize, bool bFontBold, std::int16_t xPos, std::int16_t yPos,
                      COLORREF lColor) {
    if (!picIN.Valid()) {
        return;
    }
    // The font is made again only when it changes: never in a frame.
    const forms::FontDescription wanted{sFont, static_cast<double>(iFontSize), bFontBold,
                                        DEFAULT_CHARSET};
    if (!font_ || wanted != fontDesc_) {
        // Two-valued edges: the mask and the stencil are combined bit by bit,
        // so a smoothed edge would mix colours.
        orvanel::GdiFont font = forms::CreateGdiFont(wanted, NONANTIALIASED_QUALITY);
        if (!font) {
            return;
        }
        // The pictures holding the old font take the new one before it goes.
        for (forms::PersistentImage* pic : {&picBuffer_, &picText_, &picTextM_, &PictextB_}) {
            pic->SelectFont(font.get());
        }
        font_ = std::move(font);
        fontDesc_ = wanted;
    }
    picIN.SelectFont(font_.get());
    SetTextColor(picIN.Dc(), lColor);
    TextOutW(picIN.Dc(), xPos, yPos, sIn.c_str(), static_cast<int>(sIn.size()));
}

// picBlank_ is filled black by Prepare and never drawn on, so copying it returns picBuffer_ to a
// black background every frame.
void Banner::ClearBuffer() {
    forms::RasterCopy(picBuffer_.Dc(), 0, 0, picBuffer_.Width(), picBuffer_.Height(),
                      picBlank_.Dc(), 0, 0, forms::RasterOp::Copy);
}

// Without this, each frame's additive band would pile onto the last frame's letters in picText_.
void Banner::Cleartext() {
    forms::RasterCopy(picText_.Dc(), 0, 0, picBuffer_.Width(), picBuffer_.Height(), picBlank_.Dc(),
                      0, 0, forms::RasterOp::Copy);
}

// Adds src onto dest with src's top left at (x, y). It uses GdiAlphaBlend with the packed
// function, or forms::AddBlend over src's whole rectangle. platformBlend_ stays false before
// Prepare's probe, so AddBlend is chosen until then.
void Banner::Blend(forms::PersistentImage& dest, forms::PersistentImage& src, std::int32_t x,
                   std::int32_t y) {
    if (!dest.Valid() || !src.Valid()) {
        return;
    }
    if (platformBlend_) {
        GdiAlphaBlend(dest.Dc(), x, y, src.Width(), src.Height(), src.Dc(), 0, 0, src.Width(),
                      src.Height(), ToBlendFunction(blendFunction_));
        return;
    }
    forms::AddBlend(dest, x, y, src, RECT{0, 0, src.Width(), src.Height()});
}

void Banner::ApplyHiLite(std::int32_t X) {
    // The band goes onto picText_ rather than picBuffer_, so the later AND with PictextB_ keeps it
    // only inside the letters.
    Blend(picText_, picHilite_, X, 0);
}

void Banner::ApplyStar(std::int16_t img, std::int32_t X, std::int32_t Y) {
    // kNoStar (-1) and any index outside 0 to 4 draw nothing. The sparkle lands on picBuffer_
    // after the letters are built, so the letter masks never cut it.
    if (img >= 0 && img < kStarCount) {
        Blend(picBuffer_, picStar_[img], X, Y);
    }
}

// Writes four known pixel pairs straight into two 4 x 1 pictures and blends them with the
// platform. Each result's colour bits are then compared with forms::AddBlendPixel. A failed call,
// a failed resize or any difference sends frames to the manual add.
bool Banner::ProbePlatformBlend() const {
    // Pixels where holding at 255 matters: the letters under the band's
    // centre, a lone blue overflow beside full green, and plain sums.
    constexpr int kCount = 4;
    const std::uint32_t dest[kCount] = {0x00C8C864, 0x0000FFF0, 0x00102030, 0x00000000};
    const std::uint32_t src[kCount] = {0x00AEAEAE, 0x00000140, 0x00404040, 0x00FFFFFF};
    forms::PersistentImage d, s;
    if (!d.Resize(kCount, 1, RGB(0, 0, 0)) || !s.Resize(kCount, 1, RGB(0, 0, 0))) {
        return false;
    }
    GdiFlush();
    for (int i = 0; i < kCount; ++i) {
        d.Row(0)[i] = dest[i];
        s.Row(0)[i] = src[i];
    }
    if (!GdiAlphaBlend(d.Dc(), 0, 0, kCount, 1, s.Dc(), 0, 0, kCount, 1,
                       ToBlendFunction(blendFunction_))) {
        return false;
    }
    GdiFlush();
    for (int i = 0; i < kCount; ++i) {
        // The top byte is masked off because only the colour channels are compared.
        if ((d.Row(0)[i] & 0x00FFFFFF) != forms::AddBlendPixel(dest[i], src[i])) {
            return false;
        }
    }
    return true;
}

// The order matters. Pictures are sized before sprites and text are drawn into them,
// blendFunction_ is packed before the probe reads it, and Timer1 comes on last, after prepared_,
// so the first tick finds everything in place.
void Banner::Prepare(const std::string& text) {
    const COLORREF black = RGB(0, 0, 0);
    ResizePIC(picBuffer_, black);
    ResizePIC(picBlank_, black);
    ResizePIC(picText_, black);
    // picTextM_ starts white and gets black letters, while PictextB_ starts black and gets white
    // letters. Both are drawn once here because their contents never change between frames.
    ResizePIC(picTextM_, RGB(255, 255, 255));
    ResizePIC(PictextB_, black);
    LoadSprite(picHilite_, sprites_.hilite);
    for (int i = 0; i < kStarCount; ++i) {
        LoadSprite(picStar_[i], sprites_.stars[i]);
    }
    blendFunction_ = PackBlendFunction(kBannerBlend);
    platformBlend_ = ProbePlatformBlend();

    bannerText_ = text;
    // Widened once here, so DrawFrame's pTextOut call allocates no string.
    bannerTextWide_.assign(bannerText_.begin(), bannerText_.end()); // ASCII
    pTextOut(picTextM_, bannerTextWide_, kBannerFont, kBannerFontPoints, false, kTextX, kTextY,
             kMaskLetterColor);
    pTextOut(PictextB_, bannerTextWide_, kBannerFont, kBannerFontPoints, false, kTextX, kTextY,
             kStencilLetterColor);
    state_.Prepare();
    prepared_ = true;
    Timer1_.SetEnabled(true);
}

void Banner::DrawFrame() {
    if (!prepared_) {
        return;
    }
    // Takes the plan and advances the state in one call: the band is drawn at the x from before
    // the step.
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
    forms::RasterCopy(picText_.Dc(), 0, 0, width, height, PictextB_.Dc(), 0, 0,
                      forms::RasterOp::And);
    // PictextB_ has already blacked out picText_ everywhere outside the letters. ANDing with
    // picTextM_, which has black letters on white, now cuts black letter holes in picBuffer_.
    forms::RasterCopy(picBuffer_.Dc(), 0, 0, width, height, picTextM_.Dc(), 0, 0,
                      forms::RasterOp::And);
    // Paint brings picText_'s coloured, banded letters into those holes. Outside the letters
    // picText_ is black, so the rest of picBuffer_ is left as it was.
    forms::RasterCopy(picBuffer_.Dc(), 0, 0, width, height, picText_.Dc(), 0, 0,
                      forms::RasterOp::Paint);
    if (plan.star != kNoStar) {
        ApplyStar(plan.star, kStarX, kStarY);
    }
    // With no DC the frame is still built and counted but not shown.
    if (HDC display = picDisplay_.Dc()) {
        forms::RasterCopy(display, 0, 0, picDisplay_.ScaleWidth(), picDisplay_.ScaleHeight(),
                          picBuffer_.Dc(), 0, 0, forms::RasterOp::Copy);
        // The cue is drawn after the copy, which would otherwise cover it.
        DrawFocusCue(display);
    }
    ++framesDrawn_;
}

void Banner::DrawFocusCue(HDC dc) {
    if (picDisplay_.HasFocus() && picDisplay_.ShowsFocusCues()) {
        const RECT strip{0, 0, picDisplay_.ScaleWidth(), picDisplay_.ScaleHeight()};
        DrawFocusRect(dc, &strip);
    }
}

void Banner::OpenHomePage() {
    // The hourglass shows only for the length of the shell call, then the default pointer comes
    // back.
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    ShellExecuteA(form_.Hwnd(), "open", HomePageUrl, "", "", SW_SHOWNORMAL);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}
