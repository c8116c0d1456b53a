/*
 * Implements the raster's pixel store and its fills. Pixels sit row by row in one vector, and
 * every fill clips to the picture, so shapes may extend past any edge. The shaped fills go through
 * FillShape, which estimates how much of each pixel a shape covers and hands that fraction to
 * Blend to composite over what is there; FillRect and Paste overwrite pixels outright.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

std::uint8_t Channel(double value) {
    // Rounds to the nearest integer, then clamps, so 255.6 becomes 255 and -3 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

Rgba Mix(Rgba from, Rgba to, double t) {
    return Rgba{Channel(from.r + (to.r - from.r) * t), Channel(from.g + (to.g - from.g) * t),
                Channel(from.b + (to.b - from.b) * t), Channel(from.a + (to.a - from.a) * t)};
}

// Negative sizes become 0, an empty picture with no pixels.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Image::FillRect(int x, int y, int width, int height, Rgba colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + width, width_); ++col) {
            At(col, row) = colour;
        }
    }
}

void Image::FillGradientV(int x, int y, int width, int height, Rgba top, Rgba bottom) {
    for (int row = 0; row < height; ++row) {
        // Row 0 gets `top` and row height - 1 gets `bottom`; a single row gets `top`, and a height
        // of 0 or less draws nothing.
        const double t = height > 1 ? static_cast<double>(row) / (height - 1) : 0.0;
        FillRect(x, y + row, width, 1, Mix(top, bottom, t));
    }
}

void Image::FillGradientH(int x, int y, int width, int height, Rgba left, Rgba right) {
    for (int col = 0; col < width; ++col) {
        const double t = width > 1 ? static_cast<double>(col) / (width - 1) : 0.0;
        FillRect(x + col, y, 1, height, Mix(left, right, t));
    }
}

void Image::FillShape(int x0, int y0, int x1, int y1,
                      const std::function<bool(double, double)>& shape, Rgba colour) {
    constexpr int kSamples = 4;
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 across and down each pixel; 8 of the 16
                    // inside blends at half opacity, and a pixel with none inside is left
                    // untouched.
                    if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) {
                        ++inside;
                    }
                }
            }
            if (inside > 0) {
                Blend(x, y, colour, static_cast<double>(inside) / (kSamples * kSamples));
            }
        }
    }
}

bool InRoundRect(double px, double py, double x, double y, double width, double height,
                 double radius) {
    if (px < x || py < y || px > x + width || py > y + height) {
        return false;
    }
    // Capping the radius at half of each side makes an oversized radius give round ends. The test
    // measures from the point to its nearest spot on the rectangle shrunk by r; along the straight
    // sides that spot is the point itself, distance 0, and the border counts as inside.
    const double r = std::min({radius, width / 2, height / 2});
    const double cx = std::clamp(px, x + r, x + width - r);
    const double cy = std::clamp(py, y + r, y + height - r);
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

void Image::FillRoundRect(double x, double y, double width, double height, double radius,
                          Rgba colour) {
    FillShape(
        static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
        static_cast<int>(std::ceil(x + width)), static_cast<int>(std::ceil(y + height)),
        [=](double px, double py) { return InRoundRect(px, py, x, y, width, height, radius); },
        colour);
}

void Image::FillEllipse(double cx, double cy, double rx, double ry, Rgba colour) {
    FillShape(
        static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
        static_cast<int>(std::ceil(cx + rx)), static_cast<int>(std::ceil(cy + ry)),
        [=](double px, double py) {
            const double dx = (px - cx) / rx;
            const double dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        },
        colour);
}

void Image::Blend(int x, int y, Rgba colour, double opacity) {
    if (!Contains(x, y)) {
        return;
    }
    Rgba& under = At(x, y);
    // Straight-alpha source-over: `a` is the new colour's share after opacity, and each channel
    // weights both colours by their shares over the resulting alpha. Half opacity of opaque red
    // over opaque white gives a = 0.5, outA = 1 and (255, 128, 128).
    const double a = opacity * colour.a / 255.0;
    const double ua = under.a / 255.0;
    const double outA = a + ua * (1.0 - a);
    if (outA <= 0.0) {
        under = Rgba{0, 0, 0, 0};
        return;
    }
    auto mix = [&](std::uint8_t top, std::uint8_t bottom) {
        return Channel((top * a + bottom * ua * (1.0 - a)) / outA);
    };
    under = Rgba{mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                 Channel(outA * 255.0)};
}

// Copies pixels outright, alpha included, with no blending.
void Image::Paste(const Image& source, int x, int y) {
    for (int row = 0; row < source.Height(); ++row) {
        for (int col = 0; col < source.Width(); ++col) {
            if (Contains(x + col, y + row)) {
                At(x + col, y + row) = source.At(col, row);
            }
        }
    }
}

} // namespace pictures
