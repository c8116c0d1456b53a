// A corner of a vertical two-colour gradient (forms::GradientVertical in
// drawing_win32.h): its place in pixels and its colour in the 16-bit channels
// that the platform's gradient fill takes.
#pragma once

#include <cstdint>

namespace forms {

struct GradientVertex {
    std::int32_t x = 0, y = 0;
    std::uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};

} // namespace forms
