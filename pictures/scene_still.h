// Stills of the effect: the renderer's own scene is stepped up to a moment of
// the tumble, and the quad it shows in a view is rasterised here in software:
// perspective-correct, with trilinear texture sampling and 4 x 4 samples a
// pixel, on black.
#pragma once

#include <array>
#include <cstdint>

#include "Scene.h"
#include "image.h"

namespace pictures {

// One corner of the quad as the renderer shows it: texture coordinates (t = 0
// at the picture's bottom) and the position in the view, pixels from the
// view's top left.
using ProjectedCorner = Kelbrin::ProjectedCorner;

struct SceneFrame {
    std::array<ProjectedCorner, 4> corners;
    float angleX = 0, angleY = 0, angleZ = 0, bobY = 0;
};

// The renderer's scene `momentMs` after its start, on a screen of the given
// proportion, in a view of width x height pixels; frames come every 16 ms and
// timer ticks every 1000 ms, as on a 60 Hz display.
SceneFrame RecordScene(double aspectRatio, int width, int height, std::uint32_t momentMs);

// Draws the frame's quad with `texture` (rows from the top) on black.
Image RasteriseFrame(const SceneFrame& frame, const Image& texture, int width, int height);

// The moment the stills show: well into the tumble, the picture turned on
// all three axes with black around it.
constexpr std::uint32_t kStillMomentMs = 12500;

// A still of the effect over `texture` for a 4:3 screen.
Image MakeStill(const Image& texture, int width, int height,
                std::uint32_t momentMs = kStillMomentMs);

} // namespace pictures
