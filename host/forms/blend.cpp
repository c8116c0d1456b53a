/*
 * Adds one 0x00RRGGBB pixel to another, channel by channel, with each channel clamped at 255.
 */
#include "blend.h"

namespace forms {

namespace {
// One channel: dest + round(src * 254 / 255), at most 255.
inline std::uint32_t AddChannel(std::uint32_t dest, std::uint32_t src) {
    // Adding 127 before dividing rounds the share: src 255 gives (64770 + 127) / 255 = 254, and
    // src 1 gives 381 / 255 = 1.
    std::uint32_t sum = dest + (src * 254 + 127) / 255;
    return sum > 255 ? 255 : sum;
}
} // namespace

std::uint32_t AddBlendPixel(std::uint32_t dest, std::uint32_t src) {
    // The masks drop the top byte of both inputs, so the result's top byte is 0.
    return AddChannel(dest >> 16 & 0xFF, src >> 16 & 0xFF) << 16 |
           AddChannel(dest >> 8 & 0xFF, src >> 8 & 0xFF) << 8 | AddChannel(dest & 0xFF, src & 0xFF);
}

void AddBlendRow(std::uint32_t* dest, const std::uint32_t* src, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        dest[i] = AddBlendPixel(dest[i], src[i]);
    }
}

} // namespace forms
