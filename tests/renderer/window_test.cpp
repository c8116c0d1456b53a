// The renderer's frame: the set-up and what each failure leaves behind, the
// message loop, what each window event does and the mouse rule.
#include <gtest/gtest.h>

#include "fake_platform.h"

namespace {

using Kelbrin::Renderer;
using Kelbrin::WindowEventKind;
using Kelbrin::WindowMode;
using kelbrin_test::Event;
using kelbrin_test::FakePlatform;
using kelbrin_test::SizeEvent;
using kelbrin_test::TimerEvent;

// A run whose set-up succeeds and that reaches the loop: two passes, then the
// script's end quits. The first pass draws the picture; the second, with the
// picture unchanged, draws nothing.
void RunTwoPasses(FakePlatform& platform, Renderer& renderer) {
    platform.QueueNothing();
    platform.QueueNothing();
    renderer.RunRenderer();
}

// The frames a whole run draws over the platform's script.
int FramesOfARun(FakePlatform& platform) {
    Renderer renderer(platform);
    renderer.RunRenderer();
    return platform.frames;
}

TEST(WindowTest, SetUpFailuresAndWhatTheyLeave) {
    enum Failing { kNone, kClass, kWindow, kContext, kCapture };
    using Kelbrin::ModeChange;
    const struct {
        const char* what;
        Failing failing;
        ModeChange mode;
        bool windowMade;
        bool windowed;
        bool restored;
        bool cursorShown;
        bool running;
    } cases[] = {
        {"all well", kNone, ModeChange::Set, true, false, false, false, true},
        // Only an outright refusal of the mode falls back to a window; a mode
        // that failed otherwise keeps the run full screen.
        {"mode refused", kNone, ModeChange::Refused, true, true, false, false, true},
        {"mode failed", kNone, ModeChange::Failed, true, false, false, false, true},
        // Refused before anything changed: the display and the cursor untouched.
        {"class refused", kClass, ModeChange::Set, false, false, false, true, false},
        // The mode back and the cursor shown, but only where it was not refused.
        {"window refused", kWindow, ModeChange::Set, false, false, true, true, false},
        {"window refused, mode failed", kWindow, ModeChange::Failed, false, false, true, true,
         false},
        {"window refused, windowed", kWindow, ModeChange::Refused, false, true, false, false,
         false},
        {"context refused", kContext, ModeChange::Set, true, false, true, true, false},
        {"context refused, windowed", kContext, ModeChange::Refused, true, true, false, false,
         false},
        // No room for the copy of the screen: the run goes on with the wallpaper.
        {"capture ran out of memory", kCapture, ModeChange::Set, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        platform.modeChange = c.mode;
        platform.registerOk = c.failing != kClass;
        platform.windowOk = c.failing != kWindow;
        platform.contextOk = c.failing != kContext;
        platform.captureThrows = c.failing == kCapture;
        platform.QueueNothing();
        platform.QueueNothing();

        EXPECT_EQ(Kelbrin::RendererMain(platform), 0);

        EXPECT_EQ(platform.windowMode.has_value(), c.windowMade);
        if (platform.windowMode) {
            EXPECT_EQ(*platform.windowMode,
                      c.windowed ? WindowMode::Windowed : WindowMode::FullScreen);
        }
        EXPECT_EQ(platform.modeRestores, c.restored ? 1 : 0);
        EXPECT_EQ(platform.CursorShown(), c.cursorShown);
        EXPECT_EQ(platform.frames, c.running ? 1 : 0);
        EXPECT_EQ(platform.shown, c.running || c.failing == kCapture);
    }
}

TEST(WindowTest, FullScreenModeWindowAndViewTakeThePrimarySize) {
    const struct {
        std::int32_t width, height;
        float aspect;
    } screens[] = {{1024, 768, 4.0f / 3.0f}, {1280, 1024, 1.25f}, {1920, 1080, 16.0f / 9.0f}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.width);
        FakePlatform platform;
        platform.screen = kelbrin_test::OneMonitor(s.width, s.height);
        Renderer renderer(platform);
        RunTwoPasses(platform, renderer);
        EXPECT_EQ(platform.modeWidth, s.width);
        EXPECT_EQ(platform.modeHeight, s.height);
        EXPECT_EQ(platform.modeBits, 32);
        EXPECT_EQ(platform.windowArea, (Kelbrin::Rect{0, 0, s.width, s.height}));
        EXPECT_FLOAT_EQ(renderer.AspectRatio, s.aspect);
        ASSERT_EQ(platform.captures.size(), 1u);
        EXPECT_EQ(platform.captures[0], (Kelbrin::Rect{0, 0, s.width, s.height}));
        EXPECT_EQ(platform.uploadWidth, s.width);
        EXPECT_EQ(platform.uploadHeight, s.height);
        EXPECT_EQ(platform.timerId, 1u);
        EXPECT_EQ(platform.timerPeriod, 1000u);
        ASSERT_EQ(platform.lastFrameViews, 1u);
        const Kelbrin::ViewDrawing& view = platform.lastFrame[0];
        EXPECT_EQ(view.viewport.width, s.width);
        EXPECT_EQ(view.viewport.height, s.height);
        EXPECT_DOUBLE_EQ(kelbrin_test::AspectOf(view), s.aspect);
        EXPECT_EQ(view.texture, renderer.TextureId);
        EXPECT_EQ(renderer.TextureId, 42u);
    }
}

TEST(WindowTest, DesktopIsCopiedBeforeTheModeChangesAndTheWindowShows) {
    FakePlatform platform;
    Renderer renderer(platform);
    RunTwoPasses(platform, renderer);
    EXPECT_EQ(platform.moments,
              (std::vector<std::string>{"captured", "mode", "shown", "first frame"}));
}

TEST(WindowTest, FallbackWindowShowsTheWholeScreenSizeUntilItsSizeChanges) {
    // Showing the window reports its client area, smaller than the screen; the
    // view set right after is still the whole screen's, until the next size.
    FakePlatform platform;
    platform.modeChange = Kelbrin::ModeChange::Refused;
    platform.eventOnShow = SizeEvent(1008, 730);
    Renderer renderer(platform);
    platform.QueueNothing();
    platform.QueueEvent(SizeEvent(1008, 730));
    platform.QueueNothing();
    renderer.RunRenderer();

    // From the bottom left of the client area, so cut at its top and right.
    EXPECT_EQ(platform.firstView.viewport.width, 1024);
    EXPECT_EQ(platform.firstView.viewport.height, 768);
    EXPECT_EQ(platform.firstFrameHeight, 768);
    EXPECT_EQ(platform.lastFrame[0].viewport.width, 1008);
    EXPECT_EQ(platform.lastFrame[0].viewport.height, 730);
    EXPECT_DOUBLE_EQ(kelbrin_test::AspectOf(platform.lastFrame[0]), 4.0f / 3.0f);
}

TEST(WindowTest, LoopPutsMessagesBeforeFramesAndEndsOnQuit) {
    FakePlatform platform;
    Renderer renderer(platform);
    platform.QueueEvent(TimerEvent(2));
    platform.QueueNothing();
    platform.QueueNothing();
    platform.QueueEvent(TimerEvent(2));
    platform.QueueQuit();
    platform.QueueNothing(); // never reached: the quit ends the loop first
    renderer.RunRenderer();
    // Two passes: the first draws, the second would repeat its picture.
    EXPECT_EQ(platform.frames, 1);
    EXPECT_EQ(platform.ScriptLeft(), 1u);
    EXPECT_TRUE(renderer.Done);
}

TEST(WindowTest, EventsAgainstDoneAndDefaultProcessing) {
    const struct {
        const char* what;
        Kelbrin::WindowEvent event;
        bool done;
        bool toDefault;
        std::uint32_t ticksAfter;
    } cases[] = {
        {"key down", Event(WindowEventKind::KeyDown), true, false, 0},
        {"left button", Event(WindowEventKind::LeftButtonDown), true, false, 0},
        // System keys, key releases, the right and middle buttons, the wheel
        // and a close request all reach the renderer as other events.
        {"any other message", Event(WindowEventKind::Other), false, true, 0},
        {"timer 1", TimerEvent(1), false, false, 1},
        {"another timer", TimerEvent(2), false, false, 0},
        // Before the first tick the mouse is not read, however far it went.
        {"mouse before the first tick", Event(WindowEventKind::MouseMove), false, false, 0},
        {"size", SizeEvent(800, 600), false, false, 0},
        // The window taken away by the system: the run ends, and the system
        // still does its part.
        {"window destroyed", Event(WindowEventKind::Destroyed), true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        platform.cursor = {5000, 5000}; // far from the start: would end the run if read
        Renderer renderer(platform);
        EXPECT_EQ(renderer.WindowProc(c.event), !c.toDefault);
        EXPECT_EQ(renderer.Done, c.done);
        EXPECT_EQ(renderer.scene.TimerTicks, c.ticksAfter);
        EXPECT_EQ(renderer.CursorPos.x, 0);
    }
}

TEST(WindowTest, InputThatEndsTheRunStopsTheLoopWithoutAnotherFrame) {
    const struct {
        const char* what;
        Kelbrin::WindowEvent event;
        bool ends;
    } cases[] = {
        {"key", Event(WindowEventKind::KeyDown), true},
        {"left button", Event(WindowEventKind::LeftButtonDown), true},
        {"window destroyed", Event(WindowEventKind::Destroyed), true},
        {"other", Event(WindowEventKind::Other), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        platform.QueueNothing();
        platform.QueueEvent(c.event);
        platform.QueueNothing();
        platform.QueueNothing();
        // A run that does not end goes on to the two passes queued after the
        // input; one that ends takes nothing more from the queue.
        EXPECT_EQ(FramesOfARun(platform), 1);
        EXPECT_EQ(platform.ScriptLeft(), c.ends ? 2u : 0u);
    }
}

TEST(WindowTest, SizeSetsTheViewportAndKeepsTheScreenProportion) {
    const struct {
        std::int32_t width, height;
        std::int32_t viewportHeight;
    } cases[] = {{1024, 768, 768}, {640, 0, 1}, {0xFFFF, 0xFFFF, 0xFFFF}, {300, 900, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        FakePlatform platform;
        Renderer renderer(platform);
        platform.QueueEvent(SizeEvent(c.width, c.height));
        RunTwoPasses(platform, renderer);
        const Kelbrin::Viewport& v = platform.lastFrame[0].viewport;
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.viewportHeight);
        EXPECT_DOUBLE_EQ(kelbrin_test::AspectOf(platform.lastFrame[0]), 4.0f / 3.0f);
    }
}

TEST(WindowTest, MouseMustMoveMoreThanThirtyPixelsOnBothAxes) {
    // Started left of the primary monitor, the start keeps its low 16 bits:
    // -50 becomes 65486, so x always counts as moved, and 31 pixels down
    // alone ends the run.
    const struct {
        Kelbrin::Point start, to;
        bool ends;
    } cases[] = {
        {{100, 100}, {131, 131}, true},  {{100, 100}, {69, 69}, true},
        {{100, 100}, {131, 69}, true},   {{100, 100}, {300, 100}, false},
        {{100, 100}, {100, 300}, false}, {{100, 100}, {130, 130}, false},
        {{100, 100}, {131, 130}, false}, {{100, 100}, {130, 131}, false},
        {{100, 100}, {70, 70}, false},   {{100, 100}, {100, 100}, false},
        {{-50, 10}, {-50, 40}, false},   {{-50, 10}, {150, 10}, false},
        {{-50, 10}, {-50, 41}, true},    {{-50, 10}, {-250, 41}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start.x << "," << c.start.y << " to " << c.to.x << "," << c.to.y);
        FakePlatform platform;
        platform.cursor = c.start;
        Renderer renderer(platform);
        platform.QueueEvent(TimerEvent(1));
        platform.QueueMouseTo(c.to.x, c.to.y);
        platform.QueueNothing();
        renderer.RunRenderer();
        EXPECT_EQ(renderer.MouseStartX, static_cast<std::uint16_t>(c.start.x));
        EXPECT_EQ(renderer.MouseStartY, static_cast<std::uint16_t>(c.start.y));
        // An input that ends the run leaves the queued frame undrawn.
        EXPECT_EQ(platform.frames, c.ends ? 0 : 1);
    }
}

TEST(WindowTest, MouseIsIgnoredAfterASpeedChangeUntilTheNextTick) {
    FakePlatform platform;
    Renderer renderer(platform);
    platform.cursor = {500, 500}; // far from the start at 0, 0
    // Four ticks, then two frames 10 ms apart: the step changes the speeds
    // and counts the ticks from 0 again.
    for (int tick = 0; tick < 4; ++tick) {
        renderer.WindowProc(TimerEvent(1));
    }
    renderer.RenderFrame();
    platform.now = std::chrono::milliseconds(10);
    renderer.RenderFrame();
    ASSERT_EQ(renderer.scene.TimerTicks, 0u);

    renderer.WindowProc(Event(WindowEventKind::MouseMove));
    EXPECT_FALSE(renderer.Done);
    renderer.WindowProc(TimerEvent(1));
    renderer.WindowProc(Event(WindowEventKind::MouseMove));
    EXPECT_TRUE(renderer.Done);
}

} // namespace
