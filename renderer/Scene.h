// The floating scene: one textured quad that carries the desktop picture. It
// starts flat in front of the camera, where on a 4:3 view it covers the view,
// so the screen at first looks unchanged; after a few seconds it tumbles about
// its three axes and bobs up and down against black.
//
// The scene is a plain value. Two clocks drive it: the renderer's one-second
// timer (OnTimerTick) keeps the bookkeeping of the rotation speeds, and every
// frame may run one animation step (StepScene). Drawing is separate: DrawView
// says what one view of a frame shows, as numbers, for any viewport and
// proportion, so one step serves every view of a frame. Nothing here needs a
// window or a GL context: the picture generator steps the same scene to a
// moment of the tumble and asks where the quad lies (ProjectQuad).
//
// Units: angles in degrees (but see BobY), speeds in degrees per step, tick
// counts in milliseconds, scene distances in scene units, viewports in pixels.
// Values are 32-bit floats computed in double and rounded when stored.
#pragma once

#include <array>
#include <cstdint>

namespace Kelbrin {

struct Scene {
    float AngleX = 0.0f, AngleY = 0.0f, AngleZ = 0.0f; // never reduced to a range
    float SpeedX = 0.0f, SpeedY = 0.0f, SpeedZ = 0.0f; // added to the angles at each step
    float BobY = 0.0f;                                 // vertical offset of the quad
    std::uint32_t TimerTicks = 0;                      // ticks since start or the last speed change
    bool Animating = false;                            // steps allowed: from the first tick on
    bool StepArmed = false;                            // a step deadline is pending
    std::uint32_t StepDue = 0;                         // tick count from which that step may run
    std::uint32_t FrameTime = 0;                       // tick count read at the start of the frame
    // The generator: 0 at start and never seeded from the clock, so every run
    // goes through the same speed changes.
    std::uint32_t RandomState = 0;
};

// A uniform integer in [0, n) from the scene's generator.
std::uint32_t RandomBelow(Scene& scene, std::uint32_t n);

// The one-second tick: counts, starts the animation and damps fast speeds.
void OnTimerTick(Scene& scene);

// The animation part of a frame whose tick count is `frameTime`: arms a step
// deadline, or runs the step once it is due. At most one step every second
// frame, and 10 ms of tick count apart. True when a step ran.
bool StepScene(Scene& scene, std::uint32_t frameTime);

// Where a view lies: its top left corner, from the top left of the client
// area, and its size.
struct Viewport {
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
};

// A 4 x 4 transform, column by column as GL keeps it: the element in row r
// and column c is at 4c + r, and a point is a column on the right.
using Matrix = std::array<double, 16>;

// A corner of the quad: its texture coordinate (t = 0 at the picture's bottom)
// and its place in the quad's own plane.
struct QuadCorner {
    float s = 0.0f;
    float t = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// Everything one view of a frame draws: where, through which perspective,
// the quad's corners placed by its transform, and the texture on it.
struct ViewDrawing {
    Viewport viewport;
    Matrix projection{}; // the eye's space to the view: 45 degrees high, the given proportion
    Matrix modelView{};  // the quad's plane to the eye's space: moved by (0, bob, distance),
                         // then turned about z, y and x, in that order
    std::array<QuadCorner, 4> corners; // bottom left, bottom right, top right, top left
    std::uint32_t texture = 0;
};

// True when both put the same picture on screen.
bool operator==(const ViewDrawing& a, const ViewDrawing& b);
inline bool operator!=(const ViewDrawing& a, const ViewDrawing& b) {
    return !(a == b);
}

// One view of the scene as it stands: the projection and the quad's height take
// `aspect` (width over height), whatever the viewport's own proportion is.
ViewDrawing DrawView(const Scene& scene, const Viewport& viewport, float aspect,
                     std::uint32_t texture);

// A corner of the quad as a view shows it: its texture coordinate and its
// place in pixels from the viewport's top left.
struct ProjectedCorner {
    double s = 0.0;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// Where the view's quad lands: its corners through the view's two matrices
// and viewport, as the fixed-function GL pipeline takes them.
std::array<ProjectedCorner, 4> ProjectQuad(const ViewDrawing& view);

} // namespace Kelbrin
