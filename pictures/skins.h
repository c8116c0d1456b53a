// The six skins of the command button, 64 x 25 each. The button draws only
// their outer 4 pixels, stretched along its edges over its own gradient, so
// every edge is uniform along its length and the centre matters little.
#pragma once

#include "image.h"

namespace pictures {

constexpr int kSkinWidth = 64;
constexpr int kSkinHeight = 25;
constexpr int kSkinBorder = 4;
// The rounded frame all six share.
constexpr Rgba kSkinFrame = Rgb(0, 60, 116);

enum class Skin { Normal, HighLight, HighLightSelect, Selected, Pressed, Disable };

Image MakeSkin(Skin skin);

} // namespace pictures
