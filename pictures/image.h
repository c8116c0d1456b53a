// The picture generator's raster: 8-bit RGBA pixels, rows from the top, and
// the few drawing helpers every picture family shares. Coordinates are pixels;
// a pixel (x, y) covers the square from (x, y) to (x + 1, y + 1).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pictures {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

inline bool operator==(const Rgba& x, const Rgba& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Rgba& x, const Rgba& y) {
    return !(x == y);
}

constexpr Rgba Rgb(int r, int g, int b) {
    return Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                static_cast<std::uint8_t>(b), 255};
}

// Straight interpolation of every channel, t in [0, 1].
Rgba Mix(Rgba from, Rgba to, double t);

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = Rgba{0, 0, 0, 255});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba& At(int x, int y) { return pixels_[Index(x, y)]; }
    const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    void FillRect(int x, int y, int width, int height, Rgba colour);
    // Vertical gradient from `top` in the first row to `bottom` in the last.
    void FillGradientV(int x, int y, int width, int height, Rgba top, Rgba bottom);
    void FillGradientH(int x, int y, int width, int height, Rgba left, Rgba right);

    // Paints `colour` over every pixel in proportion to how much of it lies
    // inside `shape` (4 x 4 samples a pixel), within the given bounds.
    void FillShape(int x0, int y0, int x1, int y1, const std::function<bool(double, double)>& shape,
                   Rgba colour);
    void FillRoundRect(double x, double y, double width, double height, double radius, Rgba colour);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgba colour);

    // Source-over of one colour with the given opacity (0 to 1).
    void Blend(int x, int y, Rgba colour, double opacity);

    // Copies `source` with its top left at (x, y), clipped.
    void Paste(const Image& source, int x, int y);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

// Whether (px, py) lies inside the rounded rectangle.
bool InRoundRect(double px, double py, double x, double y, double width, double height,
                 double radius);

} // namespace pictures
