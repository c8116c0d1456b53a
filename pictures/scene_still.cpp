/*
 * Renders stills of the effect: RecordScene replays a Kelbrin::Scene on a fixed clock up to a
 * given moment and keeps the four projected corners of its quad and its angles, and RasteriseFrame
 * maps a texture onto those corners. The rasteriser inverts the corners' projective map to take
 * each view sample back to the quad and reads a mip pyramid at a level set by how far the map
 * stretches there. MakeStill chains the two; MakeIcon rewrites the corners between them.
 */
#include "scene_still.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {

namespace {

// Solves the 8 x 8 system of the projective map that takes the unit square's
// (s, t) to the view's (x, y), and inverts it: view point -> (s, t).
struct Homography {
    std::array<double, 9> h{}; // row-major 3 x 3

    // Each corner gives two linear equations in h[0] to h[7], from x = (h0 s + h1 t + h2) / (h6 s
    // + h7 t + 1) and its y partner; column 8 holds the right-hand side.
    bool FromCorners(const std::array<ProjectedCorner, 4>& c) {
        double a[8][9] = {};
        for (int i = 0; i < 4; ++i) {
            const double s = c[i].s, t = c[i].t, x = c[i].x, y = c[i].y;
            double* rx = a[2 * i];
            double* ry = a[2 * i + 1];
            rx[0] = s, rx[1] = t, rx[2] = 1, rx[6] = -s * x, rx[7] = -t * x, rx[8] = x;
            ry[3] = s, ry[4] = t, ry[5] = 1, ry[6] = -s * y, ry[7] = -t * y, ry[8] = y;
        }
        // Gauss-Jordan elimination with partial pivoting: each column's largest remaining entry
        // becomes the pivot and is cleared from every other row, leaving only the diagonal.
        for (int col = 0; col < 8; ++col) {
            int pivot = col;
            for (int row = col + 1; row < 8; ++row) {
                if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                    pivot = row;
                }
            }
            // A pivot below 1e-12 counts as singular, and RasteriseFrame then returns its
            // all-black picture.
            if (std::fabs(a[pivot][col]) < 1e-12) {
                return false;
            }
            std::swap(a[pivot], a[col]);
            for (int row = 0; row < 8; ++row) {
                if (row != col) {
                    const double f = a[row][col] / a[col][col];
                    for (int k = col; k < 9; ++k) {
                        a[row][k] -= f * a[col][k];
                    }
                }
            }
        }
        // Each unknown is its row's right-hand side over its pivot; h[8] is the 1 the equations
        // assumed in the denominator.
        for (int i = 0; i < 8; ++i) {
            h[static_cast<std::size_t>(i)] = a[i][8] / a[i][i];
        }
        h[8] = 1;
        return true;
    }

    // The adjugate, without dividing by the determinant: the map is only used through the ratios a
    // / c and b / c, which any non-zero scale, negative included, leaves unchanged.
    Homography Inverse() const {
        const auto& m = h;
        Homography r;
        r.h = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
               m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
               m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
        return r;
    }
};

// A box-filtered pyramid of the texture in linear floats, for trilinear reads.
class MipTexture {
  public:
    explicit MipTexture(const Image& image) {
        Level base{image.Width(), image.Height(), {}};
        base.texels.reserve(static_cast<std::size_t>(base.width) * base.height);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Rgba& p = image.At(x, y);
                base.texels.push_back({double(p.r), double(p.g), double(p.b)});
            }
        }
        levels_.push_back(std::move(base));
        // Halves each side, rounding down but never below 1, until a 1 x 1 level; 1024 x 768 gives
        // 11 levels, the height reaching 1 (3 / 2) one step before the width.
        while (levels_.back().width > 1 || levels_.back().height > 1) {
            const Level& up = levels_.back();
            Level down{std::max(up.width / 2, 1), std::max(up.height / 2, 1), {}};
            for (int y = 0; y < down.height; ++y) {
                for (int x = 0; x < down.width; ++x) {
                    Texel sum{};
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            // Each texel averages a 2 x 2 block of the level above; the min keeps
                            // reads inside a side that is already 1, as when 1 x 4 shrinks to 1 x
                            // 2.
                            const Texel& t = up.At(std::min(2 * x + dx, up.width - 1),
                                                   std::min(2 * y + dy, up.height - 1));
                            for (int c = 0; c < 3; ++c) {
                                sum[c] += t[c] / 4;
                            }
                        }
                    }
                    down.texels.push_back(sum);
                }
            }
            levels_.push_back(std::move(down));
        }
    }

    int Width() const { return levels_[0].width; }
    int Height() const { return levels_[0].height; }

    // (u, v) in [0, 1] from the picture's top left; `lod` in levels.
    std::array<double, 3> Sample(double u, double v, double lod) const {
        // Clamping keeps `lod` on the pyramid; the fraction blends the two nearest levels, so lod
        // 2.25 is three parts level 2 to one part level 3.
        lod = std::clamp(lod, 0.0, static_cast<double>(levels_.size() - 1));
        const int lower = static_cast<int>(std::floor(lod));
        const int upper = std::min(lower + 1, static_cast<int>(levels_.size()) - 1);
        const double f = lod - lower;
        const auto a = Bilinear(levels_[static_cast<std::size_t>(lower)], u, v);
        const auto b = Bilinear(levels_[static_cast<std::size_t>(upper)], u, v);
        return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
    }

  private:
    using Texel = std::array<double, 3>;
    struct Level {
        int width;
        int height;
        std::vector<Texel> texels;
        const Texel& At(int x, int y) const {
            return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        }
    };

    static Texel Bilinear(const Level& level, double u, double v) {
        // Shifts by half a texel so texel i's centre sits at u = (i + 0.5) / width; reads past an
        // edge repeat the edge texel.
        const double x = u * level.width - 0.5;
        const double y = v * level.height - 0.5;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        auto at = [&](int px, int py) -> const Texel& {
            return level.At(std::clamp(px, 0, level.width - 1),
                            std::clamp(py, 0, level.height - 1));
        };
        Texel out{};
        for (int c = 0; c < 3; ++c) {
            const double top = at(x0, y0)[c] * (1 - fx) + at(x0 + 1, y0)[c] * fx;
            const double bottom = at(x0, y0 + 1)[c] * (1 - fx) + at(x0 + 1, y0 + 1)[c] * fx;
            out[c] = top * (1 - fy) + bottom * fy;
        }
        return out;
    }

    std::vector<Level> levels_;
};

} // namespace

SceneFrame RecordScene(double aspectRatio, int width, int height, std::uint32_t momentMs) {
    constexpr std::uint32_t kFrameMs = 16;
    constexpr std::uint32_t kTickMs = 1000;
    Kelbrin::Scene scene;
    std::uint32_t nextTick = kTickMs;
    // Fixed 16 ms frames: before each StepScene, OnTimerTick runs once for every whole 1000 ms
    // passed. The loop ends with the last step at or before `momentMs`, so momentMs = 40 steps at
    // 0, 16 and 32.
    for (std::uint32_t now = 0;; now += kFrameMs) {
        while (nextTick <= now) {
            Kelbrin::OnTimerTick(scene);
            nextTick += kTickMs;
        }
        Kelbrin::StepScene(scene, now);
        if (now + kFrameMs > momentMs) {
            break;
        }
    }
    SceneFrame frame;
    frame.corners = Kelbrin::ProjectQuad(
        Kelbrin::DrawView(scene, {0, 0, width, height}, static_cast<float>(aspectRatio), 0));
    frame.angleX = scene.AngleX;
    frame.angleY = scene.AngleY;
    frame.angleZ = scene.AngleZ;
    frame.bobY = scene.BobY;
    return frame;
}

Image RasteriseFrame(const SceneFrame& frame, const Image& texture, int width, int height) {
    Image image(width, height, Rgb(0, 0, 0));
    Homography toView;
    // An empty texture or a singular map gives the all-black picture.
    if (texture.Width() == 0 || !toView.FromCorners(frame.corners)) {
        return image;
    }
    const Homography toQuad = toView.Inverse();
    const MipTexture mip(texture);
    constexpr int kSamples = 4;
    const auto& m = toQuad.h;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples;
                    const double y = py + (sy + 0.5) / kSamples;
                    const double a = m[0] * x + m[1] * y + m[2];
                    const double b = m[3] * x + m[4] * y + m[5];
                    const double c = m[6] * x + m[7] * y + m[8];
                    // A sample on the map's vanishing line has no point on the quad and is
                    // skipped.
                    if (c == 0) {
                        continue;
                    }
                    const double s = a / c;
                    const double t = b / c;
                    // Samples off the quad add nothing but still count in the divide by 16, so the
                    // quad's edges fade into the black background by coverage.
                    if (s < 0 || s > 1 || t < 0 || t > 1) {
                        continue;
                    }
                    // Texels a sample step covers, from the map's derivatives.
                    const double dsdx = (m[0] - s * m[6]) / c * mip.Width() / kSamples;
                    const double dtdx = (m[3] - t * m[6]) / c * mip.Height() / kSamples;
                    const double dsdy = (m[1] - s * m[7]) / c * mip.Width() / kSamples;
                    const double dtdy = (m[4] - t * m[7]) / c * mip.Height() / kSamples;
                    // The longer of the two sample steps decides the level: 4 texels per step
                    // gives lod 2, and 1 or less reads the full-size texture.
                    const double footprint =
                        std::max(std::hypot(dsdx, dtdx), std::hypot(dsdy, dtdy));
                    const double lod = footprint > 1 ? std::log2(footprint) : 0.0;
                    // Texture rows start at the picture's bottom.
                    const auto colour = mip.Sample(s, 1 - t, lod);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += colour[static_cast<std::size_t>(k)];
                    }
                }
            }
            constexpr double kCount = kSamples * kSamples;
            // Mean of the 16 samples, rounded; averages of texels in 0 to 255 stay in that range
            // for Rgb's 8-bit casts.
            image.At(px, py) = Rgb(static_cast<int>(std::lround(sum[0] / kCount)),
                                   static_cast<int>(std::lround(sum[1] / kCount)),
                                   static_cast<int>(std::lround(sum[2] / kCount)));
        }
    }
    return image;
}

Image MakeStill(const Image& texture, int width, int height, std::uint32_t momentMs) {
    constexpr double kScreenAspect = 4.0 / 3.0;
    return RasteriseFrame(RecordScene(kScreenAspect, width, height, momentMs), texture, width,
                          height);
}

} // namespace pictures
