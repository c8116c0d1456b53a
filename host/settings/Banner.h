// The banner of the settings dialog: a 309 x 25 pixel strip that shows the
// home-page address in pale yellow on black, with a light band sweeping
// through the letters from left to right every 48 frames and a sparkle that
// grows and shrinks at the strip's right end as the band arrives there.
//
// This file holds what needs no Windows: the sweep and sparkle state that one
// frame advances, the blend function's bytes, and the constants.
// Banner_win32.cpp composes the frames in the dialog's hidden pictures.
//
// Units: pixels; colours are COLORREF values (0x00BBGGRR).
#pragma once

#include <cstdint>

// The address the banner shows and opens (ASCII).
inline constexpr char HomePageUrl[] = "http://www.orvanel.example/";

inline constexpr int kBannerWidth = 309; // picDisplay
inline constexpr int kBannerHeight = 25;
inline constexpr int kHiLiteWidth = 69; // picHilite
inline constexpr int kHiLiteHeight = 125;
inline constexpr int kStarSize = 28; // picStar(0) to picStar(4)
inline constexpr int kStarCount = 5;
inline constexpr int kStarX = 287; // where the sparkle stands in the strip
inline constexpr int kStarY = 4;
inline constexpr int kTextX = 2; // top left of the letters
inline constexpr int kTextY = 2;
inline constexpr int kFrameMs = 30; // Timer1

inline constexpr char kBannerFont[] = "Times New Roman";
inline constexpr int kBannerFontPoints = 14;
inline constexpr std::uint32_t kLetterColor = 0x0064C8C8;        // RGB(200, 200, 100)
inline constexpr std::uint32_t kMaskLetterColor = 0x00000000;    // black letters on white
inline constexpr std::uint32_t kStencilLetterColor = 0x00FFFFFF; // white letters on black

// The four bytes of the blend function in memory order: source over, no
// flags, constant alpha 254, per-pixel source alpha.
struct BlendBytes {
    std::uint8_t operation;
    std::uint8_t flags;
    std::uint8_t constantAlpha;
    std::uint8_t alphaFormat;
};
inline constexpr BlendBytes kBannerBlend{0, 0, 254, 1};

// The bytes copied as they stand into one 32-bit value, the first byte
// lowest: what the platform's blend takes by value.
std::uint32_t PackBlendFunction(const BlendBytes& bytes);

// What one frame draws: the band's left edge in the strip, and the sparkle
// sprite (0 to 4) or kNoStar.
struct BannerFramePlan {
    std::int32_t hiLiteX;
    std::int16_t star;
};
inline constexpr std::int16_t kNoStar = -1;

// The sweep and the sparkle. Prepare() sets the state the dialog's load gives
// it; each NextFrame() returns what that frame draws and advances the state
// the way the frame does: the band is drawn where it stands, then moves on by
// 8 (back to -69 once it has passed the strip's right edge), and the sparkle
// starts as the band enters 250 < x < 280, then shows sprites 0, 1, 2, 3, 3,
// 2, 1, 0 in consecutive frames.
class BannerState {
  public:
    void Prepare();
    BannerFramePlan NextFrame();

    std::int32_t HiLiteX = -kHiLiteWidth;
    bool StarActive = false;
    std::int16_t StarFrame = 0; // the sparkle sprite drawn next
    std::int16_t StarStep = 0;  // +1 growing, -1 shrinking
};
