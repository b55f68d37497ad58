#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "faders/FaderRecPass.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using Clock = FaderRecMove::Clock;

// A pass recorded from one hour, its latest move and its last judgement at `at`.
FaderRecMove pass(bool latch, Clock::time_point at) {
    return FaderRecMove{.tc = {1, 0, 0, 0}, .fps = 25, .started = at, .last = at, .points = {},
                        .lastRun = 3600, .lastRunAt = at, .lastRead = 3600, .latch = latch};
}

TEST(FaderRecPass, EndsATouchPassWhenTheHandLetGoAndALatchPassWhenTheCodeStopsJumpsOrTheStripIsNoLongerWritten) {
    struct Row {
        std::string what;
        bool latch;
        Clock::duration later;  // after the latest move and judgement
        FaderRecPass::Code code;
        bool ends;
        std::optional<double> end;
    };
    const FaderRecPass::Code running{.writing = true, .running = 3600.5, .read = 3600.48};
    const Row rows[] = {
        {"a Touch pass the hand still holds", false, 1500ms, running, false, std::nullopt},
        {"a Touch pass the hand let go of", false, 1501ms, running, true, std::nullopt},
        {"a Touch pass, whatever the code does", false, 100ms, {.writing = false, .running = std::nullopt, .read = std::nullopt}, false, std::nullopt},
        {"a Latch pass over running code", true, 500ms, running, false, std::nullopt},
        {"a Latch pass drifting within a jump", true, 500ms, {.writing = true, .running = 3601.4, .read = 3601.4}, false, std::nullopt},
        {"a Latch pass over code that jumped on", true, 500ms, {.writing = true, .running = 3601.6, .read = 3601.6}, true, 3600},
        {"a Latch pass over code that ran back", true, 500ms, {.writing = true, .running = 3599.4, .read = 3599.4}, true, 3600},
        {"a Latch pass over code that stopped", true, 500ms, {.writing = true, .running = std::nullopt, .read = 3600.48}, true, 3600},
        {"a Latch pass on a strip no longer written", true, 500ms, {.writing = false, .running = 3600.5, .read = 3600.48}, true, 3600},
    };
    const Clock::time_point at = Clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FaderRecPass::Step step = FaderRecPass::step(pass(row.latch, at), row.code, at + row.later);
        EXPECT_EQ(step.ends, row.ends);
        EXPECT_EQ(step.end, row.end);
        if (step.ends) {
            EXPECT_EQ(step.move, pass(row.latch, at)) << "an ended pass was changed";
        }
    }
}

TEST(FaderRecPass, ALatchPassFollowsTheCodeAndKeepsItsLatestFrameReadThroughFramesReadOutOfOrder) {
    const Clock::time_point at = Clock::now();
    const FaderRecPass::Step step =
        FaderRecPass::step(pass(true, at), {.writing = true, .running = 3600.5, .read = 3600.48}, at + 500ms);
    ASSERT_FALSE(step.ends);
    EXPECT_EQ(step.move.lastRun, 3600.5);
    EXPECT_EQ(step.move.lastRunAt, at + 500ms);
    EXPECT_EQ(step.move.lastRead, 3600.48);
    // A frame read before the latest one never moves the pass's end back.
    const FaderRecPass::Step next =
        FaderRecPass::step(step.move, {.writing = true, .running = 3600.54, .read = 3600.2}, at + 540ms);
    EXPECT_EQ(next.move.lastRead, 3600.48);
}

// The code runs, drops out for a few frames and comes back, then stops for good: the pass
// holds through the drop-out and ends at the last frame read, not at the last predicted one.
TEST(FaderRecPass, ALatchPassHoldsThroughADropOutAndEndsAtTheLastFrameReadWhenTheCodeReallyStops) {
    const Clock::time_point at = Clock::now();
    FaderRecMove move = pass(true, at);
    const auto judge = [&](Clock::duration later, std::optional<double> running, std::optional<double> read) {
        const FaderRecPass::Step step = FaderRecPass::step(move, {.writing = true, .running = running, .read = read}, at + later);
        if (!step.ends) move = step.move;
        return step;
    };
    for (int frame = 1; frame <= 25; ++frame) {  // a second of code read frame by frame
        ASSERT_FALSE(judge(40ms * frame, 3600 + 0.04 * frame, 3600 + 0.04 * frame).ends);
    }
    for (int frame = 26; frame <= 30; ++frame) {  // five predicted frames over a drop-out
        ASSERT_FALSE(judge(40ms * frame, 3600 + 0.04 * frame, 3601).ends) << "the drop-out ended the pass";
    }
    EXPECT_DOUBLE_EQ(move.lastRead, 3601);
    ASSERT_FALSE(judge(40ms * 31, 3601.24, 3601.24).ends) << "the code came back";
    for (int frame = 32; frame <= 56; ++frame) {  // the code stops; the flywheel runs on
        ASSERT_FALSE(judge(40ms * frame, 3600 + 0.04 * frame, 3601.24).ends);
    }
    const FaderRecPass::Step stopped = judge(40ms * 57, std::nullopt, 3601.24);
    EXPECT_TRUE(stopped.ends);
    ASSERT_TRUE(stopped.end.has_value());
    EXPECT_DOUBLE_EQ(*stopped.end, 3601.24) << "the pass ran on over frames the code never played";
}

}  // namespace
}  // namespace tickwell
