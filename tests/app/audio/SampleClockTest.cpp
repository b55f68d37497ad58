#include <gtest/gtest.h>

#include "audio/SampleClock.hpp"

namespace tickwell {
namespace {

TEST(SampleClock, TurnsSamplePositionsIntoHostTimesAroundItsBlock) {
    const SampleClock clock{5'000'000'000, 96000, 48000};
    const struct {
        double position;
        std::uint64_t host;
    } rows[] = {
        {96000, 5'000'000'000},           // the block's first sample
        {96000 + 48, 5'001'000'000},      // 1 ms later
        {96000 + 1920.5, 5'040'010'416},  // a fractional position, truncated
        {96000 - 480, 4'990'000'000},     // before the block: earlier
        {0, 3'000'000'000},
    };
    for (const auto& row : rows) EXPECT_EQ(clock(row.position), row.host) << row.position;
}

TEST(SampleClock, NeverGoesBelowZero) {
    const SampleClock clock{1'000'000, 48000, 48000};
    EXPECT_EQ(clock(48000 - 48), 0u);  // exactly 1 ms before: 0
    EXPECT_EQ(clock(0), 0u);
    EXPECT_LT(clock(48000 - 24), clock(48000));
}

TEST(SampleClock, GivesTheGraphsFrameTimeOfTheFirstSampleAtOrAfterAPosition) {
    const SampleClock fromGraph{5'000'000'000, 96000, 48000, 0xFFFF'FF00};
    const struct {
        double position;
        std::uint32_t frame;
    } rows[] = {
        {96000, 0xFFFF'FF00},       // the block's first sample
        {96000 + 100, 0xFFFF'FF64},
        {96000 + 479.25, 0xE0},       // a fractional position: the next sample, past the wrap
        {96000 + 256, 0},
        {96000 - 10.5, 0xFFFF'FEF6},  // before the block
    };
    for (const auto& row : rows) EXPECT_EQ(fromGraph.frame(row.position), row.frame) << row.position;
    const SampleClock hostOnly{5'000'000'000, 96000, 48000};
    EXPECT_EQ(hostOnly.frame(96000), std::nullopt);
}

}  // namespace
}  // namespace tickwell
