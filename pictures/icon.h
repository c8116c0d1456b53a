// The program icon: the effect itself, a tilted desktop floating on a black
// rounded tile, at the sizes Windows asks for.
#pragma once

#include <vector>

#include "image.h"

namespace pictures {

constexpr int kIconSizes[] = {16, 32, 48, 256};

// `desktop` is the picture on the quad.
Image MakeIcon(const Image& desktop, int size);
std::vector<Image> MakeIcons(const Image& desktop);

} // namespace pictures
