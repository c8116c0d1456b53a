// A frame allocates nothing: the loop draws as fast as the swap allows, for as
// long as the screensaver runs. Its own program, since it replaces the global
// allocation functions to count their calls.
#include <gtest/gtest.h>

#include "allocation_count.h"
#include "fake_platform.h"

namespace {

TEST(FrameAllocationTest, FramesStepsAndSpeedChangesAllocateNothing) {
    kelbrin_test::FakePlatform platform;
    Kelbrin::Renderer renderer(platform);
    renderer.AspectRatio = 4.0f / 3.0f;
    renderer.WindowProc(kelbrin_test::TimerEvent(1));
    renderer.RenderFrame(); // the fake keeps note of its first frame

    const long before = AllocationCount();
    for (int frame = 0; frame < 2000; ++frame) {
        platform.tick += 7;
        if (frame % 100 == 0) {
            renderer.WindowProc(kelbrin_test::TimerEvent(1));
        }
        renderer.RenderFrame();
    }
    const long allocations = AllocationCount() - before;

    EXPECT_EQ(allocations, 0);
    // The run did step and change speeds, so those paths were counted too.
    EXPECT_NE(renderer.scene.RandomState, 0u);
    EXPECT_NE(renderer.scene.AngleX, 0.0f);
    EXPECT_EQ(platform.frames, 2001);
}

} // namespace
