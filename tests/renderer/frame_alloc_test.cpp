// A frame allocates nothing: the loop draws as fast as the swap allows, for as
// long as the screensaver runs. Its own program, since it replaces the global
// allocation functions to count their calls.
#include <gtest/gtest.h>

#include "allocation_count.h"
#include "fake_platform.h"

namespace {

TEST(FrameAllocationTest, FramesStepsAndSpeedChangesAllocateNothing) {
    kelbrin_test::FakePlatform fake;
    fake.quiet = true;
    Kelbrin::ResetState();
    Kelbrin::UsePlatform(fake);
    Kelbrin::AspectRatio = 4.0f / 3.0f;
    Kelbrin::OnTimerTick();

    const long before = AllocationCount();
    for (int frame = 0; frame < 2000; ++frame) {
        fake.tick += 7;
        if (frame % 100 == 0) {
            Kelbrin::OnTimerTick();
        }
        Kelbrin::RenderFrame();
    }
    const long allocations = AllocationCount() - before;

    EXPECT_EQ(allocations, 0);
    // The run did step and change speeds, so those paths were counted too.
    EXPECT_NE(Kelbrin::RandomState, 0u);
    EXPECT_NE(Kelbrin::AngleX, 0.0f);
}

} // namespace
