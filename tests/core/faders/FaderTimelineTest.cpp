/*
 * Turns lists of fader cues into the line drawn for one strip and checks its corners, its dots and
 * the position read along it. Heights are fader travel, not decibels: 0 dB lies at 0.8, -10 dB at
 * 0.6 and -144 dB at 0. The cues may come unsorted and may belong to other strips, and a later cue
 * cuts short a fade that is still running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell {
namespace {

using FaderTimeline::Corner;
using FaderTimeline::Dot;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::id;

// Seconds become the timecode with frame 0, so cue times stay whole seconds at the 25 frames per
// second used here.
FaderCue at(int n, int seconds, double level, double fade, FaderTrack track = channel1) {
    return FaderCue(id(n), {0, 0, seconds, 0}, track, level, fade, "");
}

void expectCorners(const std::vector<Corner>& got, const std::vector<Corner>& want) {
    // A fatal check, because the loop below indexes both lists by the length of got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(got[i].t, want[i].t);
        EXPECT_NEAR(got[i].pos, want[i].pos, 1e-12);
    }
}

void expectDots(const std::vector<Dot>& got, const std::vector<Dot>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_DOUBLE_EQ(got[i].t, want[i].t);
        EXPECT_NEAR(got[i].pos, want[i].pos, 1e-12);
        EXPECT_EQ(got[i].start, want[i].start);
    }
}

TEST(FaderTimeline, DrawsEachFadeAsAStraightLineInFaderTravel) {
    // The line begins at 12, not 10, because nothing is known about the level before the first
    // fade arrives. The cue for the pan must leave no trace in channel1's line.
    const std::vector<FaderCue> cues{at(2, 20, -144, 4), at(1, 10, 0, 2), at(3, 15, -3, 0, channel1Pan)};
    const FaderTimeline::Shape shape = FaderTimeline::shape(cues, channel1, 25);
    expectCorners(shape.points, {{12, 0.8}, {20, 0.8}, {24, 0}});
    expectDots(shape.dots, {{id(1), 12, 0.8, false}, {id(2), 20, 0.8, true}, {id(2), 24, 0, false}});
    EXPECT_EQ(FaderTimeline::path(cues, channel1, 25), shape.points);
}

TEST(FaderTimeline, CutsAnInterruptedFadeWhereItHadGotTo) {
    const std::vector<FaderCue> cues{at(1, 10, 0, 0), at(2, 20, -144, 4), at(3, 22, 0, 0)};
    const FaderTimeline::Shape shape = FaderTimeline::shape(cues, channel1, 25);
    // The fade from 0.8 to 0 takes 4 seconds and is stopped after 2, so it has reached 0.4. Two
    // corners at 22 then draw the jump to 0.8 as a vertical step.
    expectCorners(shape.points, {{10, 0.8}, {20, 0.8}, {22, 0.4}, {22, 0.8}});
    // C gets no start marker: B's moved end lies on the same spot.
    expectDots(shape.dots, {{id(1), 10, 0.8, false},
                            {id(2), 20, 0.8, true},
                            {id(2), 22, 0.4, false},
                            {id(3), 22, 0.8, false}});
}

TEST(FaderTimeline, StartsTheLineAtTheNextCueWhenItComesBeforeTheFirstFadeHasArrived) {
    const std::vector<FaderCue> cues{at(1, 10, 0, 2), at(2, 11, -144, 0)};
    const FaderTimeline::Shape shape = FaderTimeline::shape(cues, channel1, 25);
    // The first fade would arrive at 12, but the cue at 11 takes over. Its target of 0.8 is
    // therefore placed at 11, directly above the jump to 0.
    expectCorners(shape.points, {{11, 0.8}, {11, 0}});
    expectDots(shape.dots, {{id(1), 11, 0.8, false}, {id(2), 11, 0, false}});
}

TEST(FaderTimeline, MarksAFadeStartOnlyWhereTheLineMovesAndNoMarkerIsYet) {
    // A jump to the level the line already has gets no start marker; a fade to it does.
    const std::vector<FaderCue> cues{at(1, 10, 0, 0), at(2, 12, 0, 0), at(3, 14, 0, 1)};
    const FaderTimeline::Shape shape = FaderTimeline::shape(cues, channel1, 25);
    expectDots(shape.dots, {{id(1), 10, 0.8, false},
                            {id(2), 12, 0.8, false},
                            {id(3), 14, 0.8, true},
                            {id(3), 15, 0.8, false}});
}

TEST(FaderTimeline, ReadsThePositionAlongTheLine) {
    const std::vector<FaderCue> cues{at(1, 10, 0, 0), at(2, 20, -144, 4), at(3, 22, 0, 0)};
    struct Row {
        double t;
        std::optional<double> want;
    };
    // One second into the four-second fade gives 0.8 - 0.2 = 0.6. At 22, where two corners share a
    // time, the value before the jump counts. Before the line there is no position, while after
    // its end the last one holds.
    const Row rows[] = {{9, std::nullopt}, {10, 0.8}, {15, 0.8}, {21, 0.6}, {22, 0.4}, {30, 0.8},
                        {std::nan(""), std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        testkit::expectPosition(FaderTimeline::position(row.t, cues, channel1, 25), row.want);
    }
    EXPECT_EQ(FaderTimeline::position(15, cues, channel1Pan, 25), std::nullopt);
    EXPECT_NEAR(*FaderTimeline::position(10, {at(1, 10, -10, 0)}, channel1, 25), 0.6, 1e-12);
}

}  // namespace
}  // namespace tickwell
