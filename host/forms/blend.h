// The additive blend of the banner's light over its picture: each channel of
// the destination plus 254/255 of the source's, held at 255. Pixels are
// 0x00RRGGBB words (a 32-bit DIB section's); the top byte of the result is 0.
//
//   forms::AddBlendRow(dest, src, width);     // dest[i] = dest[i] (+) src[i] * 254/255
#pragma once

#include <cstddef>
#include <cstdint>

namespace forms {

// One pixel. The source's share is rounded to the nearest whole value.
std::uint32_t AddBlendPixel(std::uint32_t dest, std::uint32_t src);

// `count` pixels of a row, in place in `dest`.
void AddBlendRow(std::uint32_t* dest, const std::uint32_t* src, std::size_t count);

} // namespace forms
