/*
 * Moves the banner's light band and sparkle forward one frame at a time, and packs the blend
 * function's bytes into one value. BannerState holds the only state here: Prepare resets it and
 * each NextFrame call steps it.
 */
#include "Banner.h"

std::uint32_t PackBlendFunction(const BlendBytes& bytes) {
    const std::uint8_t raw[4] = {bytes.operation, bytes.flags, bytes.constantAlpha,
                                 bytes.alphaFormat};
    // First byte lowest, whatever the machine's byte order.
    return static_cast<std::uint32_t>(raw[0]) | static_cast<std::uint32_t>(raw[1]) << 8 |
           static_cast<std::uint32_t>(raw[2]) << 16 | static_cast<std::uint32_t>(raw[3]) << 24;
}

void BannerState::Prepare() {
    HiLiteX = -kHiLiteWidth;
    StarActive = false;
}

BannerFramePlan BannerState::NextFrame() {
    BannerFramePlan plan{HiLiteX, kNoStar};

    HiLiteX += 8;
    if (kBannerWidth < HiLiteX) {
        HiLiteX = -kHiLiteWidth;
    }
    // On the way from -69 the first x inside this window is 251, reached after 40 steps. The
    // !StarActive test keeps the next x values (259, 267 and 275) from restarting a sparkle that
    // is already running.
    if (250 < HiLiteX && HiLiteX < 280 && !StarActive) {
        StarActive = true;
        StarStep = 1;
        StarFrame = 0;
    }
    if (StarActive) {
        plan.star = StarFrame;
        StarFrame = static_cast<std::int16_t>(StarFrame + StarStep);
        if (StarStep > 0 && StarFrame == 4) {
            // Turn at the fourth sprite: 3 shows twice, 4 never.
            StarStep = static_cast<std::int16_t>(-StarStep);
            StarFrame = static_cast<std::int16_t>(StarFrame + StarStep);
        } else if (StarStep < 0 && StarFrame < 0) {
            StarActive = false;
        }
    }
    return plan;
}
