// A pass of the loop allocates nothing, whether it draws or not, for as long
// as the screensaver runs. Its own program, since it replaces the global
// allocation functions to count their calls.
#include <gtest/gtest.h>

#include "allocation_count.h"
#include "fake_platform.h"

namespace {

TEST(FrameAllocationTest, FramesStepsAndSpeedChangesAllocateNothing) {
    const struct {
        const char* what;
        Kelbrin::ScreenLayout screen;
        std::size_t views;
    } cases[] = {
        {"one monitor", kelbrin_test::OneMonitor(1024, 768), 1},
        {"two monitors", kelbrin_test::Monitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kelbrin_test::FakePlatform platform;
        platform.screen = c.screen;
        Kelbrin::Renderer renderer(platform);
        platform.QueueNothing(); // the first frame, of which the fake keeps note
        renderer.RunRenderer();

        // Only the passes are counted: a timer tick (once a second) reads the
        // monitors, and that may allocate.
        long allocations = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            platform.now += std::chrono::milliseconds(7);
            if (frame % 100 == 0) {
                renderer.WindowProc(kelbrin_test::TimerEvent(1));
            }
            const long before = AllocationCount();
            renderer.RenderFrame();
            allocations += AllocationCount() - before;
        }

        EXPECT_EQ(allocations, 0);
        // The run did step and change speeds, so those paths were counted too.
        EXPECT_NE(renderer.scene.RandomState, 0u);
        EXPECT_NE(renderer.scene.AngleX, 0.0f);
        // Every step once the quad tumbles drew a frame: one pass in three.
        EXPECT_GT(platform.frames, 500);
        EXPECT_EQ(platform.lastFrameViews, c.views);
    }
}

} // namespace
