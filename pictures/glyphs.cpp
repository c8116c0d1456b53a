#include "glyphs.h"

namespace pictures {

Image MakeBoxGlyph(bool filled) {
    Image image(kBoxSize, kBoxSize, Rgb(0, 0, 0));
    image.FillRect(0, 0, kBoxSize, kBoxSize, kBoxFrame);
    image.FillRect(1, 1, kBoxSize - 2, kBoxSize - 2, Rgb(0, 0, 0));
    if (filled) {
        // A blue square one pixel inside the frame, lighter at the top.
        image.FillGradientV(2, 2, kBoxSize - 4, kBoxSize - 4, Rgb(80, 140, 255), Rgb(20, 70, 220));
    }
    return image;
}

} // namespace pictures
