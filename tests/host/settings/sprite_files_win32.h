// The banner's sprites as the picture generator wrote them into the build
// (ORVANEL_PICTURE_DIR, a Windows path): what Orvanel.scr links as resources,
// for the test programs that do not link them.
#pragma once

#include <string>

#include "Banner.h"
#include "Banner_win32.h"

inline BannerSprites SpritesFromFiles() {
    const std::wstring dir = ORVANEL_PICTURE_DIR;
    BannerSprites sprites;
    sprites.hilite = forms::Picture::FromFile(dir + L"/band.bmp");
    for (int i = 0; i < kStarCount; ++i) {
        sprites.stars[i] = forms::Picture::FromFile(dir + L"/star" + std::to_wstring(i) + L".bmp");
    }
    return sprites;
}
