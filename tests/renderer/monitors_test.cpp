// Several monitors: the full-screen window spans them all, and each shows its
// own part of the one desktop picture in a view of its own, moved by the one
// scene. The monitors are read again when the display changes.
#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

using Kelbrin::Rect;
using Kelbrin::Renderer;
using Kelbrin::Viewport;
using kelbrin_test::FakePlatform;
using kelbrin_test::Monitors;

// A desktop whose pixels tell which monitor they lie on (red: its number from
// 1) and whether they lie on its edges (green: left 1, top 2, right 4, bottom 8).
std::uint32_t DesktopOf(const Kelbrin::ScreenLayout& screen, std::int32_t x, std::int32_t y) {
    for (std::size_t i = 0; i < screen.monitors.size(); ++i) {
        const Rect& m = screen.monitors[i].area;
        if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) {
            const std::uint32_t edges = (x == m.left ? 1 : 0) | (y == m.top ? 2 : 0) |
                                        (x == m.right - 1 ? 4 : 0) | (y == m.bottom - 1 ? 8 : 0);
            return (static_cast<std::uint32_t>(i + 1) << 16) | (edges << 8);
        }
    }
    return 0;
}

// The monitor (from 1) whose picture a texture was made from, or 0 when the
// texture is not the whole of one monitor's picture.
int MonitorOfTexture(const FakePlatform& platform, std::uint32_t name) {
    for (const auto& t : platform.textures) {
        const std::uint32_t monitor = t.bottomLeft & 0xFF;
        // Buffer row 0 is the bottom: its first pixel the monitor's bottom
        // left corner, the last pixel its top right one.
        if (t.name == name && monitor == (t.topRight & 0xFF) &&
            t.bottomLeft == (0xFF000000u | (9u << 8) | monitor) &&
            t.topRight == (0xFF000000u | (6u << 8) | monitor)) {
            return static_cast<int>(monitor);
        }
    }
    return 0;
}

void UseDesktop(FakePlatform& platform) {
    const Kelbrin::ScreenLayout screen = platform.screen;
    platform.desktop = [screen](std::int32_t x, std::int32_t y) { return DesktopOf(screen, x, y); };
}

bool SameViewport(const Viewport& a, const Viewport& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(MonitorsTest, EachMonitorIsCoveredByAViewOfItsOwn) {
    struct Expected {
        Viewport viewport; // from the window's top left
        float aspect;
    };
    const struct {
        const char* what;
        Kelbrin::ScreenLayout screen;
        Rect window;
        std::vector<Expected> views; // in the order of the monitors
    } cases[] = {
        {"second to the right",
         Monitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}}),
         {0, 0, 2048, 768},
         {{{0, 0, 1024, 768}, 4.0f / 3.0f}, {{1024, 0, 1024, 768}, 4.0f / 3.0f}}},
        {"smaller one to the left, at negative x",
         Monitors({{0, 0, 1024, 768}, {-800, 0, 0, 600}}),
         {-800, 0, 1024, 768},
         {{{800, 0, 1024, 768}, 4.0f / 3.0f}, {{0, 0, 800, 600}, 4.0f / 3.0f}}},
        {"wide one to the right",
         Monitors({{0, 0, 1024, 768}, {1024, 0, 2304, 720}}),
         {0, 0, 2304, 768},
         {{{0, 0, 1024, 768}, 4.0f / 3.0f}, {{1024, 0, 1280, 720}, 16.0f / 9.0f}}},
        {"another resolution, a gap below the smaller",
         Monitors({{0, 0, 1280, 1024}, {1280, 0, 2080, 600}}),
         {0, 0, 2080, 1024},
         {{{0, 0, 1280, 1024}, 1.25f}, {{1280, 0, 800, 600}, 4.0f / 3.0f}}},
        {"one above",
         Monitors({{0, 0, 1024, 768}, {0, -768, 1024, 0}}),
         {0, -768, 1024, 768},
         {{{0, 768, 1024, 768}, 4.0f / 3.0f}, {{0, 0, 1024, 768}, 4.0f / 3.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        platform.screen = c.screen;
        UseDesktop(platform);
        Renderer renderer(platform);
        platform.QueueNothing();
        renderer.RunRenderer();

        // The mode is the primary's; the full-screen window covers them all.
        EXPECT_EQ(platform.modeWidth, c.screen.primary.Width());
        EXPECT_EQ(platform.modeHeight, c.screen.primary.Height());
        EXPECT_EQ(platform.windowMode, Kelbrin::WindowMode::FullScreen);
        EXPECT_EQ(platform.windowArea, c.window);
        // One picture of them all, taken once, before the mode changes.
        EXPECT_EQ(platform.captures, std::vector<Rect>{c.window});
        EXPECT_EQ(platform.moments,
                  (std::vector<std::string>{"captured", "mode", "shown", "first frame"}));

        ASSERT_EQ(platform.lastFrameViews, c.views.size());
        EXPECT_EQ(platform.lastFrameHeight, c.window.Height());
        for (std::size_t i = 0; i < c.views.size(); ++i) {
            SCOPED_TRACE(i);
            const Kelbrin::ViewDrawing& view = platform.lastFrame[i];
            EXPECT_TRUE(SameViewport(view.viewport, c.views[i].viewport))
                << view.viewport.x << "," << view.viewport.y << " " << view.viewport.width << "x"
                << view.viewport.height;
            EXPECT_DOUBLE_EQ(kelbrin_test::AspectOf(view), c.views[i].aspect);
            // Its own texture, made from its own monitor's part of the picture.
            EXPECT_EQ(MonitorOfTexture(platform, view.texture), static_cast<int>(i + 1));
        }
        // The primary's picture is the one the single view would show.
        EXPECT_EQ(MonitorOfTexture(platform, renderer.TextureId), 1);
    }
}

TEST(MonitorsTest, OneStepAFrameMovesEveryView) {
    FakePlatform platform;
    platform.screen = Monitors({{0, 0, 1024, 768}, {1024, 0, 2304, 720}});
    Renderer renderer(platform);
    platform.QueueNothing();
    renderer.RunRenderer();
    renderer.Done = false;
    renderer.scene.Animating = true;
    renderer.scene.SpeedX = renderer.scene.SpeedY = renderer.scene.SpeedZ = 0.5f;
    for (std::uint32_t tick = 10; tick <= 100; tick += 10) {
        platform.now = std::chrono::milliseconds(tick);
        renderer.RenderFrame();
    }
    // Ten passes, five steps: not ten, as they would be with a step a view.
    EXPECT_FLOAT_EQ(renderer.scene.AngleX, 2.5f);
    ASSERT_EQ(platform.lastFrameViews, 2u);
    // Both views show the quad where the scene has it now.
    const Kelbrin::Matrix now = Kelbrin::DrawView(renderer.scene, {}, 1.0f, 0).modelView;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(platform.lastFrame[i].modelView, now);
    }
}

TEST(MonitorsTest, FallbackWindowStaysThePrimarysAlone) {
    FakePlatform platform;
    platform.screen = Monitors({{0, 0, 1024, 768}, {-800, 0, 0, 600}});
    platform.modeChange = Kelbrin::ModeChange::Refused;
    UseDesktop(platform);
    Renderer renderer(platform);
    platform.QueueNothing();
    renderer.RunRenderer();
    EXPECT_EQ(platform.windowMode, Kelbrin::WindowMode::Windowed);
    EXPECT_EQ(platform.windowArea, (Rect{0, 0, 1024, 768}));
    // The copy was taken of every monitor before the mode was refused; the
    // window shows the primary's part of it.
    EXPECT_EQ(platform.captures, std::vector<Rect>{(Rect{-800, 0, 1024, 768})});
    ASSERT_EQ(platform.lastFrameViews, 1u);
    EXPECT_TRUE(SameViewport(platform.lastFrame[0].viewport, {0, 0, 1024, 768}));
    EXPECT_EQ(MonitorOfTexture(platform, platform.lastFrame[0].texture), 1);
}

TEST(MonitorsTest, DisplayChangeCoversTheMonitorsThereAreNow) {
    const Kelbrin::ScreenLayout two = Monitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}});
    const Kelbrin::ScreenLayout left = Monitors({{0, 0, 1024, 768}, {-800, 0, 0, 600}});
    const Kelbrin::ScreenLayout one = Monitors({{0, 0, 1024, 768}});
    const Kelbrin::ScreenLayout moved = Monitors({{0, 0, 1024, 768}, {-1024, 0, 0, 768}});
    struct View {
        Viewport viewport;
        int monitor; // whose picture it shows
    };
    const struct {
        const char* what;
        Kelbrin::ScreenLayout before, after;
        std::vector<Rect> placements;
        std::vector<View> views;
    } cases[] = {
        {"the second switched off", two, one, {{0, 0, 1024, 768}}, {{{0, 0, 1024, 768}, 1}}},
        {"the left one switched off", left, one, {{0, 0, 1024, 768}}, {{{0, 0, 1024, 768}, 1}}},
        // A monitor that came later has no picture: the window covers it in black.
        {"a second one switched on", one, two, {{0, 0, 2048, 768}}, {{{0, 0, 1024, 768}, 1}}},
        {"the second moved to the left",
         two,
         moved,
         {{-1024, 0, 1024, 768}},
         {{{1024, 0, 1024, 768}, 1}, {{0, 0, 1024, 768}, 2}}},
        {"nothing changed", two, two, {}, {{{0, 0, 1024, 768}, 1}, {{1024, 0, 1024, 768}, 2}}},
    };
    // Windows says so; Wine does not, and the next timer tick finds out.
    const Kelbrin::WindowEvent news[] = {
        kelbrin_test::Event(Kelbrin::WindowEventKind::DisplayChange), kelbrin_test::TimerEvent(1)};
    for (const auto& c : cases) {
        for (const Kelbrin::WindowEvent& heard : news) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(heard.kind == Kelbrin::WindowEventKind::Timer ? "tick" : "display change");
            FakePlatform platform;
            platform.screen = c.before;
            UseDesktop(platform);
            Renderer renderer(platform);
            platform.QueueNothing();
            renderer.RunRenderer();
            renderer.Done = false; // the script's end asked the loop to stop
            // The animation has started, and the loop has measured itself
            // with its burst of frames.
            platform.Send(kelbrin_test::TimerEvent(1));
            for (int i = 0; i < 8; ++i) {
                renderer.RenderFrame();
            }
            const int framesBefore = platform.frames;

            platform.screen = c.after;
            platform.Send(heard);
            renderer.RenderFrame();

            EXPECT_EQ(platform.placements, c.placements);
            // Drawn again when the system said the display changed, or the
            // monitors did; a tick that finds them as they were draws nothing.
            const bool redrawn =
                heard.kind == Kelbrin::WindowEventKind::DisplayChange || c.before != c.after;
            EXPECT_EQ(platform.frames, framesBefore + (redrawn ? 1 : 0));
            EXPECT_EQ(platform.captures.size(), 1u) << "the picture is never taken again";
            ASSERT_EQ(platform.lastFrameViews, c.views.size());
            for (std::size_t i = 0; i < c.views.size(); ++i) {
                SCOPED_TRACE(i);
                const Viewport& v = platform.lastFrame[i].viewport;
                EXPECT_TRUE(SameViewport(v, c.views[i].viewport))
                    << v.x << "," << v.y << " " << v.width << "x" << v.height;
                EXPECT_EQ(MonitorOfTexture(platform, platform.lastFrame[i].texture),
                          c.views[i].monitor);
            }
            // And input still ends the run.
            EXPECT_FALSE(renderer.Done);
            platform.Send(kelbrin_test::Event(Kelbrin::WindowEventKind::KeyDown));
            EXPECT_TRUE(renderer.Done);
        }
    }
}

TEST(MonitorsTest, DisplayChangeInTheFallbackWindowMovesNothing) {
    FakePlatform platform;
    platform.screen = kelbrin_test::OneMonitor(1024, 768);
    platform.modeChange = Kelbrin::ModeChange::Refused;
    Renderer renderer(platform);
    platform.QueueNothing();
    renderer.RunRenderer();
    platform.screen = Monitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}});
    platform.Send(kelbrin_test::Event(Kelbrin::WindowEventKind::DisplayChange));
    renderer.RenderFrame();
    EXPECT_TRUE(platform.placements.empty());
    ASSERT_EQ(platform.lastFrameViews, 1u);
    EXPECT_TRUE(SameViewport(platform.lastFrame[0].viewport, {0, 0, 1024, 768}));
}

} // namespace
