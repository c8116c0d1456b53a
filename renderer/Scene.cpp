#include "Scene.h"

#include <algorithm>
#include <cmath>

namespace Kelbrin {

namespace {

constexpr std::uint32_t kStepInterval = 10; // ms of tick count between arming and stepping
constexpr float kSceneDistance = -18.1f;    // the quad's z; on 4:3 it just fills the view
constexpr double kFieldOfViewY = 45.0;      // degrees
constexpr double kNearPlane = 0.01;
constexpr double kFarPlane = 100.0;
constexpr double kQuadHalfWidth = 10.0;
constexpr double kPi = 3.14159265358979323846;

void DampSpeed(float& speed) {
    const double s = speed;
    // Compared in double: the float nearest 0.6 (0.6000000238) counts as above.
    if (std::fabs(s) > 0.6) {
        speed = static_cast<float>(-(s / 3.0));
    }
}

double SpeedChange(Scene& scene) {
    return (static_cast<double>(RandomBelow(scene, 100)) - 50.0) / 500.0;
}

void RunStep(Scene& scene) {
    if (scene.TimerTicks > 3) {
        scene.TimerTicks = 0;
        scene.SpeedX = static_cast<float>(static_cast<double>(scene.SpeedX) + SpeedChange(scene));
        // Both follow the new SpeedX, so the three rotations stay close.
        scene.SpeedY = static_cast<float>(static_cast<double>(scene.SpeedX) + SpeedChange(scene));
        scene.SpeedZ = static_cast<float>(static_cast<double>(scene.SpeedX) + SpeedChange(scene));
    }
    // The angle (degrees to the rotation) goes to the sine as radians, before
    // this step moves it, so the bob lags the spin by a step.
    scene.BobY = static_cast<float>(std::sin(static_cast<double>(scene.AngleZ)) / 15.0);
    scene.AngleX = static_cast<float>(static_cast<double>(scene.AngleX) + scene.SpeedX);
    scene.AngleY = static_cast<float>(static_cast<double>(scene.AngleY) + scene.SpeedY);
    scene.AngleZ = static_cast<float>(static_cast<double>(scene.AngleZ) + scene.SpeedZ);
}

double& At(Matrix& m, int row, int col) {
    return m[static_cast<std::size_t>(col * 4 + row)];
}
double At(const Matrix& m, int row, int col) {
    return m[static_cast<std::size_t>(col * 4 + row)];
}

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The product in the order GL forms it when it multiplies the current
// matrix by another, so the numbers are those GL would compute in double.
Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(a, row, k) * At(b, k, col);
            }
            At(c, row, col) = sum;
        }
    }
    return c;
}

// gluPerspective.
Matrix Perspective(double fovY, double aspect, double zNear, double zFar) {
    const double f = 1.0 / std::tan(fovY * kPi / 360.0);
    Matrix p{};
    At(p, 0, 0) = f / aspect;
    At(p, 1, 1) = f;
    At(p, 2, 2) = (zFar + zNear) / (zNear - zFar);
    At(p, 2, 3) = 2 * zFar * zNear / (zNear - zFar);
    At(p, 3, 2) = -1;
    return p;
}

// glTranslatef.
Matrix Translation(float x, float y, float z) {
    Matrix t = Identity();
    At(t, 0, 3) = x;
    At(t, 1, 3) = y;
    At(t, 2, 3) = z;
    return t;
}

// glRotatef: `angle` degrees about the axis (x, y, z).
Matrix Rotation(float angle, float x, float y, float z) {
    Matrix r = Identity();
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (length == 0) {
        return r;
    }
    const double ux = x / length, uy = y / length, uz = z / length;
    const double c = std::cos(angle * kPi / 180.0);
    const double s = std::sin(angle * kPi / 180.0);
    At(r, 0, 0) = ux * ux * (1 - c) + c;
    At(r, 0, 1) = ux * uy * (1 - c) - uz * s;
    At(r, 0, 2) = ux * uz * (1 - c) + uy * s;
    At(r, 1, 0) = uy * ux * (1 - c) + uz * s;
    At(r, 1, 1) = uy * uy * (1 - c) + c;
    At(r, 1, 2) = uy * uz * (1 - c) - ux * s;
    At(r, 2, 0) = ux * uz * (1 - c) - uy * s;
    At(r, 2, 1) = uy * uz * (1 - c) + ux * s;
    At(r, 2, 2) = uz * uz * (1 - c) + c;
    return r;
}

} // namespace

std::uint32_t RandomBelow(Scene& scene, std::uint32_t n) {
    scene.RandomState = scene.RandomState * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(scene.RandomState) * n) >> 32);
}

void OnTimerTick(Scene& scene) {
    ++scene.TimerTicks;
    scene.Animating = true;
    DampSpeed(scene.SpeedX);
    DampSpeed(scene.SpeedY);
    DampSpeed(scene.SpeedZ);
}

bool StepScene(Scene& scene, std::uint32_t frameTime) {
    scene.FrameTime = frameTime;
    if (!scene.Animating) {
        return false;
    }
    // The frame that arms never steps and the frame that steps disarms, so a
    // step runs at most every second frame.
    if (!scene.StepArmed) {
        scene.StepDue = frameTime + kStepInterval;
        scene.StepArmed = true;
        return false;
    }
    if (frameTime < scene.StepDue) {
        return false;
    }
    scene.StepArmed = false;
    RunStep(scene);
    return true;
}

bool operator==(const ViewDrawing& a, const ViewDrawing& b) {
    const auto sameCorner = [](const QuadCorner& p, const QuadCorner& q) {
        return p.s == q.s && p.t == q.t && p.x == q.x && p.y == q.y;
    };
    return a.viewport.x == b.viewport.x && a.viewport.y == b.viewport.y &&
           a.viewport.width == b.viewport.width && a.viewport.height == b.viewport.height &&
           a.projection == b.projection && a.modelView == b.modelView &&
           std::equal(a.corners.begin(), a.corners.end(), b.corners.begin(), sameCorner) &&
           a.texture == b.texture;
}

ViewDrawing DrawView(const Scene& scene, const Viewport& viewport, float aspect,
                     std::uint32_t texture) {
    ViewDrawing view;
    view.viewport = viewport;
    view.projection = Perspective(kFieldOfViewY, aspect, kNearPlane, kFarPlane);
    view.modelView =
        Translation(0.0f, scene.BobY, kSceneDistance) * Rotation(scene.AngleZ, 0.0f, 0.0f, 1.0f) *
        Rotation(scene.AngleY, 0.0f, 1.0f, 0.0f) * Rotation(scene.AngleX, 1.0f, 0.0f, 0.0f);
    // 20 units wide and 20 / aspect high: the proportion of the picture's
    // screen, showing the whole picture once, upright.
    const auto w = static_cast<float>(kQuadHalfWidth);
    const auto h = static_cast<float>(kQuadHalfWidth / static_cast<double>(aspect));
    view.corners = {
        {{0.0f, 0.0f, -w, -h}, {1.0f, 0.0f, w, -h}, {1.0f, 1.0f, w, h}, {0.0f, 1.0f, -w, h}}};
    view.texture = texture;
    return view;
}

std::array<ProjectedCorner, 4> ProjectQuad(const ViewDrawing& view) {
    const Matrix clipFromObject = view.projection * view.modelView;
    std::array<ProjectedCorner, 4> projected;
    for (std::size_t i = 0; i < projected.size(); ++i) {
        const QuadCorner& corner = view.corners[i];
        double clip[4];
        for (int row = 0; row < 4; ++row) {
            // The quad lies in its plane z = 0.
            clip[row] = At(clipFromObject, row, 0) * corner.x +
                        At(clipFromObject, row, 1) * corner.y + At(clipFromObject, row, 3);
        }
        // The viewport transform, with rows counted downwards.
        const double width = view.viewport.width;
        const double height = view.viewport.height;
        projected[i].s = corner.s;
        projected[i].t = corner.t;
        projected[i].x = (clip[0] / clip[3] + 1) / 2 * width;
        projected[i].y = height - (clip[1] / clip[3] + 1) / 2 * height;
    }
    return projected;
}

} // namespace Kelbrin
