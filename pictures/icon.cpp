#include "icon.h"

#include <algorithm>

#include "scene_still.h"

namespace pictures {

Image MakeIcon(const Image& desktop, int size) {
    // The renderer's frame for a square view, the projected quad then moved
    // and scaled (a wider lens, off centre) so that all of it floats inside
    // the tile.
    constexpr double kScreenAspect = 4.0 / 3.0;
    constexpr double kFill = 0.86;
    SceneFrame frame = RecordScene(kScreenAspect, size, size, kStillMomentMs);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (ProjectedCorner& corner : frame.corners) {
        corner.x *= kScreenAspect; // the view is square, the screen 4:3
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const double scale = kFill * size / std::max(right - left, bottom - top);
    for (ProjectedCorner& corner : frame.corners) {
        corner.x = size / 2.0 + (corner.x - (left + right) / 2) * scale;
        corner.y = size / 2.0 + (corner.y - (top + bottom) / 2) * scale;
    }
    const Image scene = RasteriseFrame(frame, desktop, size, size);

    Image icon(size, size, Rgba{0, 0, 0, 0});
    const double radius = size * 0.2;
    icon.FillRoundRect(0, 0, size, size, radius, Rgb(0, 0, 0));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba& p = icon.At(x, y);
            if (p.a != 0) {
                const Rgba& s = scene.At(x, y);
                p = Rgba{s.r, s.g, s.b, p.a};
            }
        }
    }
    return icon;
}

std::vector<Image> MakeIcons(const Image& desktop) {
    std::vector<Image> icons;
    for (int size : kIconSizes) {
        icons.push_back(MakeIcon(desktop, size));
    }
    return icons;
}

} // namespace pictures
