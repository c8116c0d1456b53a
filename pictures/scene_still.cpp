#include "scene_still.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Kelbrin.h"

namespace pictures {

namespace {

// Column-major 4 x 4, as GL keeps its matrices.
struct Matrix {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    double operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
};

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix c;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, col);
            }
            c(row, col) = sum;
        }
    }
    return c;
}

constexpr double kPi = 3.14159265358979323846;

// The GL fixed-function transform, as far as the renderer's frame uses it;
// every window-system call is answered like an idle system would.
class ScenePlatform final : public Kelbrin::RendererPlatform {
  public:
    std::uint32_t now = 0;
    SceneFrame frame;

    int GetSystemMetrics(int) override { return 0; }
    Kelbrin::Handle GetModuleHandle() override { return nullptr; }
    Kelbrin::Handle LoadCursor(int) override { return nullptr; }
    bool RegisterClass(const Kelbrin::WindowClassRecord&) override { return false; }
    std::int32_t ChangeDisplaySettings(const Kelbrin::DisplayModeRequest*, std::uint32_t) override {
        return Kelbrin::kDispChangeFailed;
    }
    int ShowCursor(bool) override { return 0; }
    Kelbrin::Handle CreateWindowEx(const Kelbrin::WindowRequest&) override { return nullptr; }
    Kelbrin::Handle GetDC(Kelbrin::Handle) override { return nullptr; }
    int ChoosePixelFormat(Kelbrin::Handle, const Kelbrin::PixelFormatRequest&) override {
        return 0;
    }
    bool SetPixelFormat(Kelbrin::Handle, int, const Kelbrin::PixelFormatRequest&) override {
        return false;
    }
    Kelbrin::Handle CreateContext(Kelbrin::Handle) override { return nullptr; }
    bool MakeCurrent(Kelbrin::Handle, Kelbrin::Handle) override { return false; }
    void SetTimer(Kelbrin::Handle, std::uintptr_t, std::uint32_t) override {}
    void ShowWindow(Kelbrin::Handle, int) override {}
    void SetForegroundWindow(Kelbrin::Handle) override {}
    void SetFocus(Kelbrin::Handle) override {}
    bool GetCursorPos(Kelbrin::Point&) override { return false; }
    bool PeekMessage(Kelbrin::Message&) override { return false; }
    void TranslateMessage(const Kelbrin::Message&) override {}
    void DispatchMessage(const Kelbrin::Message&) override {}
    std::intptr_t DefWindowProc(Kelbrin::Handle, std::uint32_t, std::uintptr_t,
                                std::intptr_t) override {
        return 0;
    }
    void PostQuitMessage(int) override {}
    std::uint32_t GetTickCount() override { return now; }
    std::unique_ptr<Kelbrin::ScreenBitmap> CaptureScreen(int, int) override { return nullptr; }
    std::uint32_t CreateTexture(std::uint16_t, std::uint16_t, const std::uint8_t*) override {
        return 0;
    }

    void ClearColor(float, float, float, float) override {}
    void ShadeModel(std::uint32_t) override {}
    void ClearDepth(double) override {}
    void Enable(std::uint32_t) override {}
    void DepthFunc(std::uint32_t) override {}
    void BlendFunc(std::uint32_t, std::uint32_t) override {}
    void Hint(std::uint32_t, std::uint32_t) override {}
    void Viewport(int x, int y, int width, int height) override {
        viewport_ = {x, y, width, height};
    }
    void MatrixMode(std::uint32_t mode) override {
        projectionMode_ = mode == Kelbrin::kGlProjection;
    }
    void LoadIdentity() override { Current() = Matrix(); }
    void Perspective(double fovY, double aspect, double zNear, double zFar) override {
        const double f = 1.0 / std::tan(fovY * kPi / 360.0);
        Matrix p;
        p(0, 0) = f / aspect;
        p(1, 1) = f;
        p(2, 2) = (zFar + zNear) / (zNear - zFar);
        p(2, 3) = 2 * zFar * zNear / (zNear - zFar);
        p(3, 2) = -1;
        p(3, 3) = 0;
        Current() = Current() * p;
    }
    void Clear(std::uint32_t) override {}
    void PushMatrix() override { stack_.push_back(Current()); }
    void PopMatrix() override {
        if (!stack_.empty()) {
            Current() = stack_.back();
            stack_.pop_back();
        }
    }
    void Translatef(float x, float y, float z) override {
        Matrix t;
        t(0, 3) = x;
        t(1, 3) = y;
        t(2, 3) = z;
        Current() = Current() * t;
    }
    void Rotatef(float angle, float x, float y, float z) override {
        const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
        if (length == 0) {
            return;
        }
        const double ux = x / length, uy = y / length, uz = z / length;
        const double c = std::cos(angle * kPi / 180.0);
        const double s = std::sin(angle * kPi / 180.0);
        Matrix r;
        r(0, 0) = ux * ux * (1 - c) + c;
        r(0, 1) = ux * uy * (1 - c) - uz * s;
        r(0, 2) = ux * uz * (1 - c) + uy * s;
        r(1, 0) = uy * ux * (1 - c) + uz * s;
        r(1, 1) = uy * uy * (1 - c) + c;
        r(1, 2) = uy * uz * (1 - c) - ux * s;
        r(2, 0) = ux * uz * (1 - c) - uy * s;
        r(2, 1) = uy * uz * (1 - c) + ux * s;
        r(2, 2) = uz * uz * (1 - c) + c;
        Current() = Current() * r;
    }
    void BindTexture(std::uint32_t, std::uint32_t) override {}
    void Color3f(float, float, float) override {}
    void Begin(std::uint32_t) override { frame.cornerCount = 0; }
    void End() override {}
    void TexCoord2f(float s, float t) override {
        s_ = s;
        t_ = t;
    }
    void Vertex2f(float x, float y) override {
        if (frame.cornerCount >= 4) {
            return;
        }
        const Matrix clipFromObject = projection_ * modelView_;
        double clip[4];
        for (int row = 0; row < 4; ++row) {
            clip[row] =
                clipFromObject(row, 0) * x + clipFromObject(row, 1) * y + clipFromObject(row, 3);
        }
        // Viewport transform; the view's rows run downwards here.
        ProjectedCorner& corner = frame.corners[static_cast<std::size_t>(frame.cornerCount++)];
        corner.s = s_;
        corner.t = t_;
        corner.x = viewport_[0] + (clip[0] / clip[3] + 1) / 2 * viewport_[2];
        corner.y = viewport_[3] - (viewport_[1] + (clip[1] / clip[3] + 1) / 2 * viewport_[3]);
    }
    void SwapBuffers(Kelbrin::Handle) override {}

  private:
    Matrix& Current() { return projectionMode_ ? projection_ : modelView_; }

    bool projectionMode_ = false;
    Matrix projection_;
    Matrix modelView_;
    std::vector<Matrix> stack_;
    std::array<int, 4> viewport_{0, 0, 1, 1};
    float s_ = 0;
    float t_ = 0;
};

// Solves the 8 x 8 system of the projective map that takes the unit square's
// (s, t) to the view's (x, y), and inverts it: view point -> (s, t).
struct Homography {
    std::array<double, 9> h{}; // row-major 3 x 3

    bool FromCorners(const std::array<ProjectedCorner, 4>& c) {
        double a[8][9] = {};
        for (int i = 0; i < 4; ++i) {
            const double s = c[i].s, t = c[i].t, x = c[i].x, y = c[i].y;
            double* rx = a[2 * i];
            double* ry = a[2 * i + 1];
            rx[0] = s, rx[1] = t, rx[2] = 1, rx[6] = -s * x, rx[7] = -t * x, rx[8] = x;
            ry[3] = s, ry[4] = t, ry[5] = 1, ry[6] = -s * y, ry[7] = -t * y, ry[8] = y;
        }
        for (int col = 0; col < 8; ++col) {
            int pivot = col;
            for (int row = col + 1; row < 8; ++row) {
                if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                    pivot = row;
                }
            }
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
        for (int i = 0; i < 8; ++i) {
            h[static_cast<std::size_t>(i)] = a[i][8] / a[i][i];
        }
        h[8] = 1;
        return true;
    }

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
        while (levels_.back().width > 1 || levels_.back().height > 1) {
            const Level& up = levels_.back();
            Level down{std::max(up.width / 2, 1), std::max(up.height / 2, 1), {}};
            for (int y = 0; y < down.height; ++y) {
                for (int x = 0; x < down.width; ++x) {
                    Texel sum{};
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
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
    ScenePlatform platform;
    Kelbrin::ResetState();
    Kelbrin::UsePlatform(platform);
    Kelbrin::AspectRatio = static_cast<float>(aspectRatio);
    Kelbrin::ResizeView(width, height);
    std::uint32_t nextTick = kTickMs;
    for (std::uint32_t now = 0;; now += kFrameMs) {
        while (nextTick <= now) {
            Kelbrin::OnTimerTick();
            nextTick += kTickMs;
        }
        platform.now = now;
        Kelbrin::RenderFrame();
        if (now + kFrameMs > momentMs) {
            break;
        }
    }
    SceneFrame frame = platform.frame;
    frame.angleX = Kelbrin::AngleX;
    frame.angleY = Kelbrin::AngleY;
    frame.angleZ = Kelbrin::AngleZ;
    frame.bobY = Kelbrin::BobY;
    Kelbrin::ResetState();
    return frame;
}

Image RasteriseFrame(const SceneFrame& frame, const Image& texture, int width, int height) {
    Image image(width, height, Rgb(0, 0, 0));
    Homography toView;
    if (frame.cornerCount != 4 || texture.Width() == 0 || !toView.FromCorners(frame.corners)) {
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
                    if (c == 0) {
                        continue;
                    }
                    const double s = a / c;
                    const double t = b / c;
                    if (s < 0 || s > 1 || t < 0 || t > 1) {
                        continue;
                    }
                    // Texels a sample step covers, from the map's derivatives.
                    const double dsdx = (m[0] - s * m[6]) / c * mip.Width() / kSamples;
                    const double dtdx = (m[3] - t * m[6]) / c * mip.Height() / kSamples;
                    const double dsdy = (m[1] - s * m[7]) / c * mip.Width() / kSamples;
                    const double dtdy = (m[4] - t * m[7]) / c * mip.Height() / kSamples;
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
