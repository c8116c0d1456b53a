// The loop draws only the frames that change the picture and sleeps in
// between, yet its animation steps come at the tick counts that a loop drawing
// every frame would give them, whatever a frame costs, whatever the display
// does with a swap and however coarse the tick count is. With the fake's
// clocks, where frames and displays take exactly what the test says, that
// holds to within a frame, besides the step a burst may win or lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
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
// `cold` for one after a rest: caches gone cold, or a pipelined renderer
// that overlaps one frame's work with the next one's only in a run.
FrameCost ColdAfterARest(microseconds warm, microseconds cold) {
    auto lastEnd = std::make_shared<microseconds>(-1);
    return [warm, cold, lastEnd](microseconds start) {
        const microseconds cost = start == *lastEnd ? warm : cold;
        *lastEnd = start + cost;
        return cost;
    };
}

// `drawing`, then a swap onto a display that shows a frame at each retrace
// and keeps up to `depth` frames waiting: the swap returns as soon as its
// frame is queued, and when the queue is full waits for the retrace that
// frees a place. How drivers and compositors present with vertical sync.
FrameCost FlipQueue(int depth, microseconds period, microseconds drawing) {
    auto waiting = std::make_shared<std::deque<microseconds>>(); // when each will be shown
    return [depth, period, drawing, waiting](microseconds start) {
        microseconds t = start + drawing;
        while (!waiting->empty() && waiting->front() <= t) {
            waiting->pop_front();
        }
        if (static_cast<int>(waiting->size()) >= depth) {
            t = waiting->front();
            waiting->pop_front();
        }
        microseconds shownAt = (t / period + 1) * period;
        if (!waiting->empty()) {
            shownAt = std::max(shownAt, waiting->back() + period);
        }
        waiting->push_back(shownAt);
        return t - start;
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
    int passes = 0;                   // of the loop drawing every frame, each a frame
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
        ++steps.passes;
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

constexpr microseconds k144Hz{6944};
// A tick count after the first speed change, which comes at the first step
// after the fourth timer tick, and before the second.
constexpr std::uint32_t kFirstSpeedChange = 4500;

// Displays and frame costs, each made afresh for every run. `longest` is the
// longest a frame takes in a run of frames.
struct Display {
    const char* what;
    std::function<FrameCost()> make;
    microseconds longest;
};

const Display kDisplays[] = {
    {"0.2 ms frames, none waits", [] { return Fixed(200us); }, 200us},
    {"6 ms frames, none waits", [] { return Fixed(6ms); }, 6ms},
    {"35 ms frames, none waits", [] { return Fixed(35ms); }, 35ms},
    {"a swap on a 60 Hz retrace", [] { return SwapOnRetrace(2ms); }, kRetrace},
    {"a flip queue 2 deep at 60 Hz", [] { return FlipQueue(2, kRetrace, 2ms); }, kRetrace},
    {"a flip queue 3 deep at 144 Hz", [] { return FlipQueue(3, k144Hz, 1ms); }, k144Hz},
    {"a flip queue 2 deep at 60 Hz, 8 ms frames", [] { return FlipQueue(2, kRetrace, 8ms); },
     kRetrace},
    // What this machine's llvmpipe does at 1024 x 768, on two monitors and at
    // 3840 x 2160: a frame after a rest takes 1.3 to 1.7 times one in a run.
    {"3.7 ms in a run, 5.5 ms alone", [] { return ColdAfterARest(3700us, 5500us); }, 5500us},
    {"11 ms in a run, 14.4 ms alone", [] { return ColdAfterARest(11ms, 14400us); }, 14400us},
    {"60 ms in a run, 82 ms alone", [] { return ColdAfterARest(60ms, 82ms); }, 82ms},
    // A pipelined renderer: half the cost in a run.
    {"3 ms in a run, 6 ms alone", [] { return ColdAfterARest(3ms, 6ms); }, 6ms},
    {"0.2 ms in a run, 0.4 ms alone", [] { return ColdAfterARest(200us, 400us); }, 400us},
};

TEST(PacingTest, StepsComeAtTheTickCountsOfALoopDrawingEveryFrame) {
    const struct {
        const char* what;
        microseconds step;
    } ticks[] = {{"1 ms tick", kFineTick}, {"15.6 ms tick", kWindowsTick}};
    constexpr microseconds kLength = 12s;
    for (const Display& d : kDisplays) {
        for (const auto& tick : ticks) {
            SCOPED_TRACE(d.what);
            SCOPED_TRACE(tick.what);
            const Steps expected = LoopDrawingEveryFrame(d.make(), tick.step, kLength);
            FakePlatform platform;
            const Steps run = RendererRun(platform, d.make(), tick.step, kLength);

            // The quad tumbled for most of the run, so there was a pace to keep.
            // From the first speed change on (the steps before it move
            // nothing, and the renderer paces them by its first frame), as
            // many steps, give or take the one that a burst may win or lose
            // where it starts from an empty queue of frames, as the loop
            // would after a rest (within 2 %, where a pass and a coarse tick
            // count's move come close together); and each at a tick count where the loop
            // stepped, give or take the time of one frame, or of one move of
            // the tick count where that is coarser (the loop's passes lie
            // where it happened to start, and the tick count tells the steps
            // no finer).
            const auto moving = [](const std::vector<std::uint32_t>& ticks) {
                std::vector<std::uint32_t> after;
                std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(after),
                             [](std::uint32_t t) { return t >= kFirstSpeedChange; });
                return after;
            };
            const std::vector<std::uint32_t> loopSteps = moving(expected.ticks);
            const std::vector<std::uint32_t> steps = moving(run.ticks);
            ASSERT_GT(loopSteps.size(), 50u);
            EXPECT_NEAR(steps.size(), loopSteps.size(),
                        std::max(2.0, 0.02 * static_cast<double>(loopSteps.size())));
            const long longest =
                static_cast<long>(std::max(d.longest, tick.step).count() / 1000) + 1;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const auto nearest =
                    std::lower_bound(loopSteps.begin(), loopSteps.end(), steps[i] - longest);
                ASSERT_TRUE(nearest != loopSteps.end() &&
                            *nearest <= steps[i] + static_cast<std::uint32_t>(longest))
                    << "step " << i << " at " << steps[i];
            }
            // The same speed changes, at the same steps give or take one.
            EXPECT_EQ(run.scene.RandomState, expected.scene.RandomState);
            EXPECT_EQ(run.scene.SpeedX, expected.scene.SpeedX);
            EXPECT_EQ(run.scene.SpeedY, expected.scene.SpeedY);
            EXPECT_EQ(run.scene.SpeedZ, expected.scene.SpeedZ);
            // A frame for each new picture, and besides only the bursts that
            // measure the loop: eight frames when the animation starts, and
            // then at most every two seconds.
            EXPECT_GE(platform.frames, expected.pictures);
            EXPECT_LE(platform.frames, expected.pictures + 8 * (1 + kLength / 2s));
            std::printf("%-44s %-13s steps %4zu (loop %4zu)  frames %4d (loop %5d, %.2f x)  "
                        "wake-ups %5d\n",
                        d.what, tick.what, steps.size(), loopSteps.size(), platform.frames,
                        expected.passes, static_cast<double>(platform.frames) / expected.passes,
                        platform.wakeups);
        }
    }
}

TEST(PacingTest, TheLoopWakesOnlyForPassesThatCanChangeSomething) {
    // A graphics card that draws a frame in 0.2 ms with no vertical sync: a
    // loop drawing every frame runs 5000 passes a second for about a hundred
    // steps. The renderer wakes for the steps and a few times a second more.
    // On Windows' 15.6 ms tick a wake-up can come a little before the tick
    // count moves, until the loop has seen how steadily it moves.
    const struct {
        microseconds tick;
        int morePerSecond;
    } cases[] = {{kFineTick, 3}, {kWindowsTick, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticks of " << c.tick.count() << " us");
        FakePlatform platform;
        const Steps run = RendererRun(platform, Fixed(200us), c.tick, 12s);
        ASSERT_GT(run.ticks.size(), 500u);
        EXPECT_LE(platform.wakeups, static_cast<int>(run.ticks.size()) + c.morePerSecond * 12);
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
        run(platform, 7s);
        if (c.ends) {
            // Then and there, not when the wait would have ended, and with
            // no further frame.
            EXPECT_EQ(platform.now, inAWait);
            EXPECT_EQ(platform.lastFrameAt, before.lastFrameAt);
        } else {
            // The run went on, tumbling, to its end.
            EXPECT_EQ(platform.now, 7s);
            EXPECT_GT(platform.lastFrameAt, inAWait + 500ms);
        }
    }
}

} // namespace
