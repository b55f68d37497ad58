/*
 * Checks how LevelMeterBuffer gathers peaks from add until take hands them over and starts afresh.
 * take has two ways to bring no levels: an empty map while reports are fresh, and nullopt when
 * none has come or the last is a second old.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ManualClock.hpp"
#include "waves/LevelMeterBuffer.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

struct LevelMeterBufferTest : ::testing::Test {
    testkit::ManualClock clock{testkit::ManualClock::Mode::frozen};
    LevelMeterBuffer buffer{[this] { return clock.now(); }};
};

TEST_F(LevelMeterBufferTest, KeepsTheHighestLevelPerStripUntilTaken) {
    buffer.add({{ch1, -20}, {ch2, -50}});
    // The NaN for ch2 must leave its earlier -50 standing.
    buffer.add({{ch1, -12}, {ch2, std::numeric_limits<double>::quiet_NaN()}});
    buffer.add({{ch1, -30}});
    EXPECT_EQ(buffer.take(), (LevelMeterBuffer::Levels{{ch1, -12}, {ch2, -50}}));
    EXPECT_EQ(buffer.take(), LevelMeterBuffer::Levels{}) << "taken peaks are forgotten";
}

TEST_F(LevelMeterBufferTest, ALevelNotAboveSilenceOrNotANumberMakesNoEntry) {
    buffer.add({{ch1, -std::numeric_limits<double>::infinity()}, {ch2, std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(buffer.take(), LevelMeterBuffer::Levels{});
    // A finite -144 does make an entry, unlike the minus infinity above.
    buffer.add({{ch1, -144}});
    EXPECT_EQ(buffer.take(), (LevelMeterBuffer::Levels{{ch1, -144}}));
}

TEST_F(LevelMeterBufferTest, IsStaleBeforeTheFirstReportAndASecondAfterTheLast) {
    EXPECT_EQ(buffer.take(), std::nullopt);
    buffer.add({{ch1, -6}});
    clock.advance(999ms);
    EXPECT_EQ(buffer.take(), (LevelMeterBuffer::Levels{{ch1, -6}}));
    buffer.add({{ch1, -3}});
    // The limit is inclusive: 999 ms still counts as fresh, exactly 1 s does not.
    clock.advance(1s);
    EXPECT_EQ(buffer.take(), std::nullopt);
    EXPECT_EQ(buffer.take(), std::nullopt);
    // Even a report without levels renews the freshness, and the -3 from before must not reappear
    // with it.
    buffer.add({});
    EXPECT_EQ(buffer.take(), LevelMeterBuffer::Levels{}) << "a stale take forgot the peaks, a fresh report counts";
}

}  // namespace
}  // namespace tickwell
