#include "sprites.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

std::uint8_t Grey(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Rgba GreyPixel(double value) {
    const std::uint8_t g = Grey(value);
    return Rgba{g, g, g, 255};
}

// Star brightness (0 to 1) at (dx, dy) from the centre, for a star whose arms
// reach about `scale` pixels along the diagonals: two crossed thin arms that
// fade towards their tips, a bright core and a faint halo.
double StarLight(double dx, double dy, double scale) {
    const double u = (dx + dy) / std::sqrt(2.0);
    const double v = (dx - dy) / std::sqrt(2.0);
    const double r2 = dx * dx + dy * dy;
    auto arm = [&](double along, double across) {
        const double t = std::fabs(along) / scale;
        const double width = 0.55 + 0.05 * scale * std::max(0.0, 1 - t);
        return std::exp(-2.8 * t) * std::exp(-across * across / (2 * width * width));
    };
    const double core = std::exp(-r2 / (2 * 0.9 * 0.9));
    const double halo = 0.22 * std::exp(-r2 / (2 * (0.22 * scale) * (0.22 * scale)));
    return std::min(1.0, core + halo + std::max(arm(u, v), arm(v, u)));
}

// The side of the square that holds every pixel of grey 16 or more.
int Span(const Image& image) {
    int low = image.Width();
    int high = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y).r >= 16) {
                low = std::min({low, x, y});
                high = std::max({high, x, y});
            }
        }
    }
    return high < low ? 0 : high - low + 1;
}

Image DrawSparkle(double scale) {
    Image image(kSparkleSize, kSparkleSize);
    for (int y = 0; y < kSparkleSize; ++y) {
        for (int x = 0; x < kSparkleSize; ++x) {
            image.At(x, y) =
                GreyPixel(255 * StarLight(x - kSparkleCentre, y - kSparkleCentre, scale));
        }
    }
    return image;
}

} // namespace

double BandCentre(double row) {
    // The parabola through the three given centres.
    constexpr double a = -0.25 - 24 * (-4.0 / 12400.0);
    constexpr double b = -4.0 / 12400.0;
    return 53.0 + a * row + b * row * row;
}

Image MakeBand() {
    // A Gaussian across each row whose grey falls to 16 at half the width.
    const double halfWidth = kBandWidthAt16 / 2 - 0.5;
    const double sigma = halfWidth / std::sqrt(2 * std::log(kBandPeak / 16.0));
    Image image(kBandWidth, kBandHeight);
    for (int y = 0; y < kBandHeight; ++y) {
        const double centre = BandCentre(y);
        for (int x = 0; x < kBandWidth; ++x) {
            const double d = x - centre;
            image.At(x, y) = GreyPixel(kBandPeak * std::exp(-d * d / (2 * sigma * sigma)));
        }
    }
    return image;
}

Image MakeSparkle(int index) {
    const int target = kSparkleSpan[std::clamp(index, 0, kSparkleCount - 1)];
    // The span grows with the scale: take the smallest scale that reaches it.
    double low = 0.5;
    double high = 20.0;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (Span(DrawSparkle(mid)) >= target ? high : low) = mid;
    }
    return DrawSparkle(high);
}

} // namespace pictures
