// The banner's sweep and sparkle frame by frame over several sweeps, and the
// additive blend on 32-bit pixels: held at 255, no carry, clipped.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "Banner.h"

namespace {

struct SweepRow {
    int frame; // of the sweep, 1 to 48
    std::int32_t hiLiteX;
    std::int16_t star;
};

// Rows of one sweep; frames between 2 and 39 rise by 8 and draw no sparkle.
const SweepRow kSweep[] = {
    {1, -69, kNoStar}, {2, -61, kNoStar}, {10, 3, kNoStar},   {39, 235, kNoStar}, {40, 243, 0},
    {41, 251, 1},      {42, 259, 2},      {43, 267, 3},       {44, 275, 3},       {45, 283, 2},
    {46, 291, 1},      {47, 299, 0},      {48, 307, kNoStar},
};

TEST(BannerState, SweepsAndSparklesFrameByFrameOverThreeSweeps) {
    BannerState state;
    state.Prepare();
    std::vector<BannerFramePlan> frames;
    for (int i = 0; i < 3 * 48; ++i) {
        frames.push_back(state.NextFrame());
    }

    for (int sweep = 0; sweep < 3; ++sweep) {
        for (const SweepRow& row : kSweep) {
            const BannerFramePlan& plan = frames[sweep * 48 + row.frame - 1];
            EXPECT_EQ(plan.hiLiteX, row.hiLiteX) << "sweep " << sweep << " frame " << row.frame;
            EXPECT_EQ(plan.star, row.star) << "sweep " << sweep << " frame " << row.frame;
        }
        for (int frame = 2; frame <= 39; ++frame) {
            const BannerFramePlan& plan = frames[sweep * 48 + frame - 1];
            EXPECT_EQ(plan.hiLiteX, -69 + 8 * (frame - 1)) << "frame " << frame;
            EXPECT_EQ(plan.star, kNoStar) << "frame " << frame;
        }
    }
    int sparkleFrames = 0;
    for (const BannerFramePlan& plan : frames) {
        EXPECT_NE(plan.hiLiteX, 315);
        EXPECT_LE(plan.hiLiteX, 307);
        EXPECT_NE(plan.star, 4);
        sparkleFrames += plan.star != kNoStar;
    }
    EXPECT_EQ(sparkleFrames, 3 * 8);
    // The next frame starts the fourth sweep, with the sparkle at rest.
    EXPECT_EQ(state.HiLiteX, -69);
    EXPECT_FALSE(state.StarActive);
}

TEST(BannerState, StateVariablesThroughOneSparkle) {
    struct Row {
        std::int32_t hiLiteX; // after the frame
        bool active;
        std::int16_t frame;
        std::int16_t step;
    };
    // After the frames 40 to 47 of a sweep.
    const Row rows[] = {
        {251, true, 1, 1},  {259, true, 2, 1},  {267, true, 3, 1},  {275, true, 3, -1},
        {283, true, 2, -1}, {291, true, 1, -1}, {299, true, 0, -1}, {307, false, -1, -1},
    };
    BannerState state;
    state.Prepare();
    for (int i = 0; i < 39; ++i) {
        state.NextFrame();
    }
    EXPECT_EQ(state.HiLiteX, 243);
    EXPECT_FALSE(state.StarActive);
    for (const Row& row : rows) {
        state.NextFrame();
        EXPECT_EQ(state.HiLiteX, row.hiLiteX);
        EXPECT_EQ(state.StarActive, row.active) << row.hiLiteX;
        EXPECT_EQ(state.StarFrame, row.frame) << row.hiLiteX;
        EXPECT_EQ(state.StarStep, row.step) << row.hiLiteX;
    }
}

TEST(BannerState, PrepareStartsASweepFromAnyState) {
    BannerState state;
    for (int i = 0; i < 41; ++i) { // in the middle of a sparkle
        state.NextFrame();
    }
    ASSERT_TRUE(state.StarActive);
    state.Prepare();
    EXPECT_EQ(state.HiLiteX, -69);
    EXPECT_FALSE(state.StarActive);
    const BannerFramePlan first = state.NextFrame();
    EXPECT_EQ(first.hiLiteX, -69);
    EXPECT_EQ(first.star, kNoStar);
}

TEST(BannerBlend, FunctionBytesPackFirstByteLowest) {
    EXPECT_EQ(PackBlendFunction(kBannerBlend), 0x01FE0000u);
    EXPECT_EQ(PackBlendFunction(BlendBytes{1, 2, 3, 4}), 0x04030201u);
}

TEST(BannerBlend, ChannelAddsSourceTimes254Over255HeldAt255) {
    struct Row {
        std::uint32_t dest, src, want;
    };
    const Row rows[] = {
        {0, 0, 0},     {77, 0, 77},     {0, 174, 173},  {0, 255, 254},   {10, 1, 11},
        {0, 128, 127}, {81, 174, 254},  {82, 174, 255}, {200, 174, 255}, {100, 174, 255},
        {255, 0, 255}, {255, 255, 255}, {254, 1, 255},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AddLightChannel(row.dest, row.src), row.want) << row.dest << " + " << row.src;
    }
}

TEST(BannerBlend, PixelChannelsSaturateWithoutCarry) {
    struct Row {
        std::uint32_t dest, src, want;
    };
    const Row rows[] = {
        // The letters (200, 200, 100) under the band's centre turn white.
        {0x00C8C864, 0x00AEAEAE, 0x00FFFFFF},
        // Under a faint part of the band they brighten.
        {0x00C8C864, 0x00323232, 0x00FAFA96},
        // Blue overflows alone: green and red keep their values.
        {0x000010F0, 0x00000040, 0x000010FF},
        // Every channel full: nothing wraps to 0 or reaches the next byte.
        {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
        {0x0000FFFF, 0x00000101, 0x0000FFFF},
        // A black source leaves the destination as it was.
        {0x00123456, 0x00000000, 0x00123456},
        // The alpha byte adds like the others and is held too.
        {0xF0000000, 0x40000000, 0xFF000000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AddLightPixel(row.dest, row.src), row.want)
            << std::hex << row.dest << " + " << row.src;
    }
}

TEST(BannerBlend, SpriteIsClippedToTheDestination) {
    constexpr int kW = 5, kH = 3, kStride = 7; // two pixels past each row stay apart
    constexpr int kSw = 3, kSh = 2;
    std::vector<std::uint32_t> src(kSw * kSh);
    for (int i = 0; i < kSw * kSh; ++i) {
        src[i] = 0x00010101u * static_cast<std::uint32_t>(10 + 10 * i);
    }
    struct Row {
        int x, y;
    };
    const Row rows[] = {{0, 0},
                        {1, 1},
                        {-2, 0},
                        {4, 2},
                        {-1, -1},
                        {3, -1},
                        {-3, 0},
                        {5, 0},
                        {0, 3},
                        {0, -2},
                        {INT_MIN, INT_MIN},
                        {INT_MAX, 0},
                        {INT_MAX - 1, INT_MAX - 1}};
    for (const Row& row : rows) {
        std::vector<std::uint32_t> dest(kStride * kH, 0x00050505);
        AddLight(PixelView{dest.data(), kW, kH, kStride}, ConstPixelView{src.data(), kSw, kSh, kSw},
                 row.x, row.y);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kStride; ++x) {
                const long long sx = static_cast<long long>(x) - row.x;
                const long long sy = static_cast<long long>(y) - row.y;
                const bool covered = x < kW && sx >= 0 && sx < kSw && sy >= 0 && sy < kSh;
                const std::uint32_t want =
                    covered ? AddLightPixel(0x00050505, src[sy * kSw + sx]) : 0x00050505;
                EXPECT_EQ(dest[y * kStride + x], want)
                    << "sprite at " << row.x << "," << row.y << " pixel " << x << "," << y;
            }
        }
    }
}

} // namespace
