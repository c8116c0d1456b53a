// The loop draws only the frames that change the picture and waits in between,
// yet its animation steps come at the very tick counts that a loop drawing
// every frame would give them, whatever a frame costs and however coarse the
// tick count is. With the fake's clocks, where frames take exactly what the
// test says, that holds to the step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "fake_platform.h"

namespace {

using namespace std::chrono_literals;
using Kelbrin::Renderer;
using Kelbrin::Scene;
using Kelbrin::WindowEventKind;
using kelbrin_test::Event;
using kelbrin_test::FakePlatform;
using std::chrono::microseconds;

using FrameCost = std::function<microseconds(microseconds start)>;

FrameCost Fixed(microseconds cost) {
    return [cost](microseconds) { return cost; };
}

// `drawing`, then a swap that waits for the next retrace of a 60 Hz display.
constexpr microseconds kRetrace{16667};
FrameCost SwapOnRetrace(microseconds drawing) {
    return [drawing](microseconds start) {
        const microseconds period = kRetrace;
        const microseconds drawn = start + drawing;
        return (drawn + period - 1us) / period * period - start;
    };
}

// `warm` for a frame drawn right after another, as in a run of frames, and
// `cold` for one after a rest.
FrameCost ColdAfterARest(microseconds warm, microseconds cold) {
    auto lastEnd = std::make_shared<microseconds>(-1);
    return [warm, cold, lastEnd](microseconds start) {
        const microseconds cost = start == *lastEnd ? warm : cold;
        *lastEnd = start + cost;
        return cost;
    };
}

constexpr microseconds kWindowsTick{15625}; // 1/64 s, the system's usual step
constexpr microseconds kFineTick{1000};     // a system asked for 1 ms, and Wine

Kelbrin::ViewDrawing Picture(const Scene& scene) {
    return Kelbrin::DrawView(scene, {0, 0, 1024, 768}, 4.0f / 3.0f, 42);
}

struct Steps {
    std::vector<std::uint32_t> ticks; // the tick count each step ran at
    int pictures = 0;                 // frames drawn, or pictures unlike the one before
    Scene scene;                      // as the run left it
};

// A loop that draws every frame, beside the renderer: a pass whenever no
// message waits, each taking what its frame costs, and the timer every second.
Steps LoopDrawingEveryFrame(const FrameCost& cost, microseconds tickStep, microseconds length) {
    Steps steps;
    microseconds t{0};
    microseconds timerDue = 1s;
    std::optional<Kelbrin::ViewDrawing> shown;
    while (true) {
        for (; timerDue <= t; timerDue += 1s) {
            Kelbrin::OnTimerTick(steps.scene);
        }
        if (t >= length) {
            break;
        }
        if (Kelbrin::StepScene(steps.scene, kelbrin_test::TickCountAt(t, tickStep))) {
            steps.ticks.push_back(steps.scene.FrameTime);
        }
        const Kelbrin::ViewDrawing picture = Picture(steps.scene);
        if (!shown || *shown != picture) {
            ++steps.pictures;
            shown = picture;
        }
        t += cost(t);
    }
    return steps;
}

// The renderer's run over the same clocks.
Steps RendererRun(FakePlatform& platform, const FrameCost& cost, microseconds tickStep,
                  microseconds length) {
    platform.frameCost = cost;
    platform.tickStep = tickStep;
    platform.QuitAt(length);
    Renderer renderer(platform);
    Steps steps;
    // The clocks are read as every pass begins, so a deadline that was armed
    // at one reading and is gone at the next was stepped on in between.
    bool armed = false;
    const auto watch = [&] {
        if (armed && !renderer.scene.StepArmed) {
            steps.ticks.push_back(renderer.scene.FrameTime);
        }
        armed = renderer.scene.StepArmed;
    };
    platform.onClockRead = watch;
    renderer.RunRenderer();
    watch();
    steps.pictures = platform.frames;
    steps.scene = renderer.scene;
    return steps;
}

TEST(PacingTest, StepsComeAtTheTickCountsOfALoopDrawingEveryFrame) {
    const struct {
        const char* what;
        FrameCost cost;
        microseconds longest; // the longest a frame takes
    } costs[] = {
        {"0.5 ms frames", Fixed(500us), 500us},
        {"6 ms frames", Fixed(6ms), 6ms},
        {"a swap on a 60 Hz retrace", SwapOnRetrace(2ms), kRetrace},
        {"35 ms frames", Fixed(35ms), 35ms},
    };
    const struct {
        const char* what;
        microseconds step;
    } ticks[] = {{"1 ms tick", kFineTick}, {"15.6 ms tick", kWindowsTick}};
    for (const auto& c : costs) {
        for (const auto& tick : ticks) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(tick.what);
            const Steps expected = LoopDrawingEveryFrame(c.cost, tick.step, 12s);
            FakePlatform platform;
            const Steps run = RendererRun(platform, c.cost, tick.step, 12s);

            // The quad tumbled for most of the run, so there was a pace to keep.
            ASSERT_GT(expected.ticks.size(), 100u);
            ASSERT_EQ(run.ticks.size(), expected.ticks.size());
            const long longest = static_cast<long>(c.longest.count() / 1000) + 1;
            for (std::size_t i = 0; i < run.ticks.size(); ++i) {
                const long apart = static_cast<long>(run.ticks[i] - expected.ticks[i]);
                ASSERT_LE(std::labs(apart), longest) << "step " << i;
            }
            // The same steps leave the same picture.
            EXPECT_EQ(Picture(run.scene), Picture(expected.scene));
            // A frame for each new picture, and none for a repeated one.
            EXPECT_EQ(run.pictures, expected.pictures);
        }
    }
}

TEST(PacingTest, StepsKeepThePaceWhenAFrameAfterARestCostsMore) {
    // What this machine's llvmpipe does, at 1024 x 768, on two monitors and at
    // 3840 x 2160: a frame after a rest takes 1.3 to 1.7 times what one in a
    // run of frames takes. Every shown frame comes after a rest; only the
    // rehearsals, right after one, run warm.
    const struct {
        microseconds warm, cold;
    } costs[] = {{3700us, 5500us}, {3200us, 5600us}, {6ms, 9ms}, {11ms, 14400us}, {60ms, 82ms}};
    const microseconds ticks[] = {kFineTick, kWindowsTick};
    for (const auto& c : costs) {
        for (const microseconds tick : ticks) {
            SCOPED_TRACE(testing::Message() << c.warm.count() << " us warm, " << c.cold.count()
                                            << " us cold, ticks of " << tick.count() << " us");
            const Steps expected = LoopDrawingEveryFrame(ColdAfterARest(c.warm, c.cold), tick, 12s);
            FakePlatform platform;
            const Steps run = RendererRun(platform, ColdAfterARest(c.warm, c.cold), tick, 12s);

            // To the step on a millisecond tick; on Windows' coarse one a late
            // pass cannot always tell which side of a step it was due on.
            ASSERT_GT(expected.ticks.size(), 50u);
            const double slack = tick == kFineTick ? 0 : 0.02 * expected.ticks.size();
            EXPECT_NEAR(run.ticks.size(), expected.ticks.size(), slack);
            EXPECT_NEAR(run.pictures, expected.pictures, slack);
            // Rehearsals: one at the start and at most one a second after.
            EXPECT_LE(platform.rehearsals, 13);
        }
    }
}

TEST(PacingTest, StillPictureIsDrawnOnceAndAgainOnlyWhenTheSystemAsks) {
    const struct {
        const char* what;
        std::optional<Kelbrin::WindowEvent> asked; // at 2 s
        int frames;
    } cases[] = {
        {"nothing asked", std::nullopt, 1},
        {"part of the window uncovered", Event(WindowEventKind::Repaint), 2},
        {"the window's size", kelbrin_test::SizeEvent(1024, 768), 2},
        {"the display changed", Event(WindowEventKind::DisplayChange), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        if (c.asked) {
            platform.QueueAt(2s, *c.asked);
        }
        Renderer renderer(platform);
        platform.frameCost = Fixed(6ms);
        // Before the first speed change, about four seconds in.
        platform.QuitAt(3500ms);
        renderer.RunRenderer();

        // Steps ran, with all speeds 0, and moved nothing.
        EXPECT_TRUE(renderer.scene.Animating);
        EXPECT_EQ(renderer.scene.TimerTicks, 3u);
        EXPECT_EQ(platform.frames, c.frames);
        if (c.asked) {
            // At the next pass, no more than a frame's time later.
            EXPECT_GE(platform.lastFrameAt, 2s);
            EXPECT_LE(platform.lastFrameAt, 2s + 6ms);
        }
    }
}

TEST(PacingTest, InputDuringAWaitEndsTheRunAtOnce) {
    // A run of 6 ms frames, tumbling; the first pass after a drawn frame draws
    // nothing, so the loop is waiting 4 ms after that frame ends.
    const auto run = [](FakePlatform& platform, microseconds length) {
        platform.frameCost = Fixed(6ms);
        platform.QuitAt(length);
        Renderer renderer(platform);
        renderer.RunRenderer();
        return renderer.Done;
    };
    FakePlatform before;
    run(before, 6s);
    const microseconds inAWait = before.lastFrameAt + 6ms + 4ms;

    const struct {
        const char* what;
        std::optional<Kelbrin::WindowEvent> input; // none: a quit
        Kelbrin::Point cursorTo;
        bool ends;
    } cases[] = {
        {"key", Event(WindowEventKind::KeyDown), {}, true},
        {"left button", Event(WindowEventKind::LeftButtonDown), {}, true},
        {"mouse 31 by 31", Event(WindowEventKind::MouseMove), {31, 31}, true},
        {"quit", std::nullopt, {}, true},
        {"mouse 200 to the right", Event(WindowEventKind::MouseMove), {200, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        if (c.input) {
            platform.QueueAt(inAWait, *c.input, c.cursorTo);
        } else {
            platform.QuitAt(inAWait);
        }
        EXPECT_TRUE(run(platform, 7s));
        if (c.ends) {
            // Then and there, not when the wait would have ended, and with
            // no further frame.
            EXPECT_EQ(platform.now, inAWait);
            EXPECT_EQ(platform.lastFrameAt, before.lastFrameAt);
        } else {
            EXPECT_EQ(platform.now, 7s);
        }
    }
}

} // namespace
