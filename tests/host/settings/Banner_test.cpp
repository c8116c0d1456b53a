// The banner's sweep and sparkle frame by frame over several sweeps, the
// blend function's value, and what the additive blend makes of the letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Banner.h"
#include "blend.h"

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

TEST(BannerBlend, LettersUnderTheBandBrightenAndTurnWhite) {
    struct Row {
        std::uint32_t dest, src, want;
    };
    const Row rows[] = {
        // The letters (200, 200, 100) under the band's centre (174): white.
        {0x00C8C864, 0x00AEAEAE, 0x00FFFFFF},
        // Under a faint part of the band they brighten.
        {0x00C8C864, 0x00323232, 0x00FAFA96},
        // Red and green held, blue still below 255: no carry between them.
        {0x00C8C864, 0x00646464, 0x00FFFFC8},
        // Black around the letters takes the band's grey at 254/255.
        {0x00000000, 0x00AEAEAE, 0x00ADADAD},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(forms::AddBlendPixel(row.dest, row.src), row.want)
            << std::hex << row.dest << " + " << row.src;
    }
}

} // namespace
