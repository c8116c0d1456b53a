// The scene as a value: random speed changes, damping at each tick, step
// pacing, the bob, and where the quad lies in views of several proportions.
#include <gtest/gtest.h>

#include <cmath>

#include "Scene.h"

namespace {

using Kelbrin::Scene;

// Two frames far enough apart: one arms, the next steps.
void Step(Scene& scene, std::uint32_t& tick) {
    Kelbrin::StepScene(scene, tick);
    tick += 10;
    Kelbrin::StepScene(scene, tick);
}

TEST(SceneTest, GeneratorStartsFromZeroAndNeverFromTheClock) {
    // state := state * 134775813 + 1; draw := upper half of state * n.
    const struct {
        std::uint32_t state;
        std::uint32_t draw;
    } expected[] = {{1u, 0u},          {134775814u, 3u},   {3698175007u, 86u},
                    {870078620u, 20u}, {1172187917u, 27u}, {2884733762u, 67u}};
    Scene scene;
    for (const auto& e : expected) {
        EXPECT_EQ(Kelbrin::RandomBelow(scene, 100), e.draw);
        EXPECT_EQ(scene.RandomState, e.state);
    }
    // The draw is the upper half of the full 64-bit product, whatever n is.
    Scene fresh;
    EXPECT_EQ(Kelbrin::RandomBelow(fresh, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(Kelbrin::RandomBelow(fresh, 0xFFFFFFFFu), 134775813u);
}

TEST(SceneTest, FirstSpeedChangeFollowsTheUpdatedSpeedX) {
    // Draws 0, 3, 86: SpeedX = -0.1; SpeedY and SpeedZ start from that SpeedX,
    // not from their own old values.
    Scene scene;
    scene.Animating = true;
    scene.TimerTicks = 4;
    scene.SpeedY = 0.5f;
    scene.SpeedZ = 0.5f;
    std::uint32_t tick = 0;
    Step(scene, tick);
    EXPECT_EQ(scene.TimerTicks, 0u);
    EXPECT_FLOAT_EQ(scene.SpeedX, -0.1f);
    EXPECT_FLOAT_EQ(scene.SpeedY, -0.194f);
    EXPECT_FLOAT_EQ(scene.SpeedZ, -0.028f);
    // The same step already turns the quad by the new speeds.
    EXPECT_FLOAT_EQ(scene.AngleX, -0.1f);
    EXPECT_FLOAT_EQ(scene.AngleY, -0.194f);
    EXPECT_FLOAT_EQ(scene.AngleZ, -0.028f);
}

TEST(SceneTest, FirstSpeedChangeComesAfterTheFourthTick) {
    // From the start, a tick a second and steps in between.
    const struct {
        bool speedsSet;
        std::uint32_t ticksAfter;
    } seconds[] = {{false, 1}, {false, 2}, {false, 3}, {true, 0}, {true, 1}};
    Scene scene;
    std::uint32_t tick = 0;
    for (const auto& s : seconds) {
        SCOPED_TRACE(tick);
        Kelbrin::OnTimerTick(scene);
        Step(scene, tick);
        EXPECT_EQ(scene.SpeedX != 0.0f, s.speedsSet);
        EXPECT_EQ(scene.TimerTicks, s.ticksAfter);
    }
    // Until then the picture has not moved at all, although steps ran.
    Scene still;
    tick = 0;
    for (int second = 1; second <= 3; ++second) {
        Kelbrin::OnTimerTick(still);
        Step(still, tick);
    }
    EXPECT_EQ(still.AngleX, 0.0f);
    EXPECT_EQ(still.AngleZ, 0.0f);
    EXPECT_EQ(still.BobY, 0.0f);
}

TEST(SceneTest, TimerTickDampsFastSpeeds) {
    const struct {
        float before;
        float after;
    } cases[] = {
        {0.7f, -0.2333333f}, {0.6f, -0.2f}, // the float 0.6 is 0.6000000238, above 0.6
        {0.59f, 0.59f},      {-0.7f, 0.2333333f}, {-0.6f, 0.2f}, {0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Scene scene;
        scene.SpeedX = scene.SpeedY = scene.SpeedZ = c.before;
        Kelbrin::OnTimerTick(scene);
        EXPECT_FLOAT_EQ(scene.SpeedX, c.after);
        EXPECT_FLOAT_EQ(scene.SpeedY, c.after);
        EXPECT_FLOAT_EQ(scene.SpeedZ, c.after);
        EXPECT_EQ(scene.TimerTicks, 1u);
        EXPECT_TRUE(scene.Animating);
    }
}

TEST(SceneTest, BobFollowsAngleZAsRadiansOneStepLate) {
    Scene scene;
    scene.Animating = true;
    scene.SpeedZ = 0.5f;
    std::uint32_t tick = 0;
    Step(scene, tick); // AngleZ 0 -> 0.5
    EXPECT_FLOAT_EQ(scene.AngleZ, 0.5f);
    EXPECT_EQ(scene.BobY, 0.0f);
    Step(scene, tick); // AngleZ 0.5 -> 1.0, BobY from 0.5 taken as radians
    EXPECT_FLOAT_EQ(scene.AngleZ, 1.0f);
    EXPECT_FLOAT_EQ(scene.BobY, static_cast<float>(std::sin(0.5) / 15.0));
    EXPECT_NEAR(scene.BobY, 0.0320, 5e-5);
}

TEST(SceneTest, StepsArePacedByTheTickCount) {
    // Each row: the frames' tick counts and which of them step.
    const struct {
        const char* what;
        std::vector<std::uint32_t> ticks;
        std::vector<bool> steps;
    } cases[] = {
        {"not before the first tick", {}, {}},
        {"arming never steps", {100, 100}, {false, false}},
        {"due after 10 ms", {100, 109, 110}, {false, false, true}},
        {"stepping disarms", {100, 200, 201, 300}, {false, true, false, true}},
        {"late frame steps once", {100, 5000, 5001}, {false, true, false}},
        // Armed at 2^32 - 6: due at 4 after the wrap. The unsigned comparison
        // holds back a frame at 3 but lets one just before the wrap through.
        {"deadline wraps", {0xFFFFFFFAu, 3u, 4u}, {false, false, true}},
        {"wrap compared unsigned", {0xFFFFFFFAu, 0xFFFFFFFBu}, {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.Animating = true;
        scene.SpeedX = 1.0f;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            const float before = scene.AngleX;
            EXPECT_EQ(Kelbrin::StepScene(scene, c.ticks[i]), c.steps[i]) << "frame " << i;
            EXPECT_EQ(scene.AngleX != before, c.steps[i]) << "frame " << i;
            EXPECT_EQ(scene.FrameTime, c.ticks[i]);
        }
    }
    // Before the first tick no frame steps or arms, however far apart.
    Scene waiting;
    waiting.SpeedX = 1.0f;
    waiting.TimerTicks = 4;
    for (std::uint32_t t = 0; t < 100; t += 20) {
        EXPECT_FALSE(Kelbrin::StepScene(waiting, t));
    }
    EXPECT_FALSE(waiting.StepArmed);
    EXPECT_EQ(waiting.RandomState, 0u);
}

TEST(SceneTest, ViewCarriesTheSceneAndTheProjection) {
    const Kelbrin::ViewDrawing view =
        Kelbrin::DrawView(Scene(), {10, 20, 800, 600}, 4.0f / 3.0f, 7);
    EXPECT_EQ(view.viewport.x, 10);
    EXPECT_EQ(view.viewport.y, 20);
    EXPECT_EQ(view.texture, 7u);
    // gluPerspective(45, aspect, 0.01, 100), column by column.
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    const double aspect = 4.0f / 3.0f;
    const Kelbrin::Matrix perspective = {
        f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -100.01 / 99.99, -1, 0, 0, -2.0 / 99.99, 0};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(view.projection[i], perspective[i], 1e-12) << i;
    }
    // 20 wide, 20 / aspect high, the picture upright: t = 0 at the bottom.
    const struct {
        float s, t, x, y;
    } corners[] = {{0, 0, -10, -7.5f}, {1, 0, 10, -7.5f}, {1, 1, 10, 7.5f}, {0, 1, -10, 7.5f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.corners[i].s, corners[i].s);
        EXPECT_EQ(view.corners[i].t, corners[i].t);
        EXPECT_EQ(view.corners[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(view.corners[i].y, corners[i].y);
    }
}

TEST(SceneTest, QuadIsTurnedAboutXThenYThenZAndMovedBack) {
    // Where the quad's corner (10, 7.5) lies in the eye's space. The turn
    // about x comes first, then y, then z, as glRotatef about z, y and x in
    // that order would have it; then the bob and the distance of 18.1.
    const struct {
        const char* what;
        float angleX, angleY, angleZ, bobY;
        double x, y, z;
    } cases[] = {
        {"flat", 0, 0, 0, 0, 10, 7.5, -18.1},
        {"bobbing", 0, 0, 0, 0.25f, 10, 7.75, -18.1},
        {"a quarter about z", 0, 0, 90, 0, -7.5, 10, -18.1},
        {"a quarter about y", 0, 90, 0, 0, 0, 7.5, -28.1},
        {"a quarter about x", 90, 0, 0, 0, 10, 0, -10.6},
        {"x first, then z", 90, 0, 90, 0, 0, 10, -10.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.AngleX = c.angleX;
        scene.AngleY = c.angleY;
        scene.AngleZ = c.angleZ;
        scene.BobY = c.bobY;
        const Kelbrin::Matrix& m = Kelbrin::DrawView(scene, {}, 4.0f / 3.0f, 0).modelView;
        const double eye[3] = {m[0] * 10 + m[4] * 7.5 + m[12], m[1] * 10 + m[5] * 7.5 + m[13],
                               m[2] * 10 + m[6] * 7.5 + m[14]};
        EXPECT_NEAR(eye[0], c.x, 1e-5);
        EXPECT_NEAR(eye[1], c.y, 1e-5);
        EXPECT_NEAR(eye[2], c.z, 1e-5);
        EXPECT_EQ(m[15], 1.0);
    }
}

TEST(SceneTest, FlatQuadAgainstTheViewForEachProportion) {
    // Flat in front of the camera: the view's half-height at 18.1 units is
    // 18.1 tan 22.5 = 7.497, the quad's 10 / aspect. So a 4:3 view is just
    // covered, a 16:9 one shows the whole picture at three quarters of its
    // width and height with black round it, and a 5:4 one overlaps its edges.
    // A square tile with a 4:3 projection is covered like a 4:3 screen.
    const struct {
        const char* what;
        float aspect;
        std::int32_t width, height;
        double covered; // share of the view's width and height the quad spans
    } cases[] = {
        {"4:3", 4.0f / 3.0f, 1024, 768, 1.00036},
        {"16:9", 16.0f / 9.0f, 1920, 1080, 0.75027},
        {"5:4", 1.25f, 1280, 1024, 1.06705},
        {"square tile, 4:3 projection", 4.0f / 3.0f, 256, 256, 1.00036},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto corners = Kelbrin::ProjectQuad(
            Kelbrin::DrawView(Scene(), {0, 0, c.width, c.height}, c.aspect, 0));
        const double w = c.width, h = c.height;
        // Centred, bottom left first, rows counted from the top.
        const double left = w / 2 * (1 - c.covered), right = w / 2 * (1 + c.covered);
        const double top = h / 2 * (1 - c.covered), bottom = h / 2 * (1 + c.covered);
        const double expected[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(corners[i].x, expected[i][0], 0.05);
            EXPECT_NEAR(corners[i].y, expected[i][1], 0.05);
        }
        EXPECT_EQ(corners[0].t, 0.0);
        EXPECT_EQ(corners[2].t, 1.0);
    }
}

} // namespace
