/*
 * Feeds InputPeakBins synthetic buffers and checks the bytes it makes of each channel's loudest
 * sample. reset sets the channel count and the bin length in frames, process adds samples, and
 * drain hands over the finished bins while an unfinished one keeps filling. The clock is frozen,
 * so timestamps change only by advance and can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeapCounter.hpp"
#include "ManualClock.hpp"
#include "waves/InputPeakBins.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

// Goes from a linear peak to decibels first, 0.5 becoming about -6.02 dB, so the expected bytes
// follow LevelShape instead of being fixed here.
std::uint8_t byteOf(float peak) { return LevelShape::byte(20 * std::log10(static_cast<double>(peak))); }

struct InputPeakBinsTest : ::testing::Test {
    testkit::ManualClock clock{testkit::ManualClock::Mode::frozen};
    // Must stay below clock: members are built in order, and the callback reads clock through
    // this.
    InputPeakBins bins{[this] { return clock.now(); }};

    // One cycle of `frames` samples per channel, each channel a constant magnitude with
    // alternating sign.
    void cycle(const std::vector<float>& levels, std::size_t frames) {
        std::vector<std::vector<float>> samples;
        std::vector<const float*> buffers;
        for (float level : levels) {
            std::vector<float>& channel = samples.emplace_back(frames);
            for (std::size_t i = 0; i < frames; ++i) channel[i] = i % 2 == 0 ? level : -level;
        }
        // The pointers lead into samples, which is gone when this function returns, so they serve
        // this one process call only.
        for (const auto& channel : samples) buffers.push_back(channel.data());
        bins.process(buffers, frames);
    }
};

TEST_F(InputPeakBinsTest, MakesOneByteOfTheLoudestSamplePerChannelEveryBinAcrossCycles) {
    bins.reset(2, 960);
    cycle({0.5f, 0.01f}, 700);
    EXPECT_TRUE(bins.drain().empty()) << "a bin is complete only after its 960 frames";
    clock.advance(20ms);
    cycle({0.25f, 0.1f}, 700);  // completes the first bin after 260 frames, starts the second
    const auto first = bins.drain();
    ASSERT_EQ(first.size(), 1u);
    // Channel 0 peaks in the first cycle and channel 1 in the second, so a bin has to carry its
    // maximum across process calls.
    EXPECT_EQ(first[0].bytes, (std::vector<std::uint8_t>{byteOf(0.5f), byteOf(0.1f)}));
    EXPECT_EQ(first[0].at, clock.now());
    // The second bin already holds 700 - 260 = 440 frames, so 520 more complete it. They are
    // silent and leave its peaks at 0.25 and 0.1.
    cycle({0.0f, 0.0f}, 520);
    const auto second = bins.drain();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].bytes, (std::vector<std::uint8_t>{byteOf(0.25f), byteOf(0.1f)})) << "the bin holds no sample of the first";
}

TEST_F(InputPeakBinsTest, SilenceIsByteZeroAndChannelsWithoutDataOrBeyondTheInputAreIgnored) {
    bins.reset(2, 4);
    std::vector<float> loud(8, 0.5f);
    std::vector<float> quiet(8, 0.0f);
    const std::vector<const float*> buffers{quiet.data(), nullptr, loud.data()};
    // Eight frames make two bins of four. The null second buffer counts as silence, and the loud
    // third one lies beyond the two channels set by reset.
    bins.process(buffers, 8);
    const auto drained = bins.drain();
    ASSERT_EQ(drained.size(), 2u);
    for (const auto& bin : drained) EXPECT_EQ(bin.bytes, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(InputPeakBinsTest, AllocatesNothingWhileItsRoomLastsAndKeepsItThroughDrains) {
    constexpr std::size_t channels = 64;
    bins.reset(channels, 960);
    std::vector<std::vector<float>> samples(channels, std::vector<float>(256, 0.3f));
    std::vector<const float*> buffers;
    for (const auto& channel : samples) buffers.push_back(channel.data());
    for (int round = 0; round < 3; ++round) {
        // Counts from here to the check below, before drain runs. Later rounds show that draining
        // did not give the room away; 600 calls of 256 frames are exactly 160 bins, so each round
        // starts on a bin boundary.
        const testkit::HeapCounter heap;
        // 160 bins, within the room for 200.
        for (int i = 0; i < 160 * 960 / 256; ++i) bins.process(buffers, 256);
        EXPECT_EQ(heap.allocations(), 0) << "round " << round;
        EXPECT_EQ(bins.drain().size(), 160u);
    }
}

TEST_F(InputPeakBinsTest, ResetForgetsTheBinUnderWayAndTheCompleteOnes) {
    bins.reset(1, 10);
    std::vector<float> loud(15, 0.9f);
    const std::vector<const float*> buffers{loud.data()};
    // Leaves one complete bin and five loud frames of the next; if either survived the reset, the
    // result would hold a loud byte.
    bins.process(buffers, 15);
    bins.reset(1, 10);
    std::vector<float> quiet(10, 0.0f);
    bins.process(std::vector<const float*>{quiet.data()}, 10);
    const auto drained = bins.drain();
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].bytes, std::vector<std::uint8_t>{0});
}

}  // namespace
}  // namespace tickwell
