/*
 * Checks the functions that read and rewrite a list of timed on and off switches: the state of a
 * strip at a time, its muted spans, and the new list after a span is set. Cue times are timecodes
 * while query times are seconds, so each call passes the frame rate, 25 here. The lists that set
 * returns are mostly compared through switches, without ids.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/MuteTimeline.hpp"

namespace tickwell {
namespace {

using MuteTimeline::Range;
using testkit::channel1;
using testkit::channel2;
using testkit::id;

MuteCue at(int n, Timecode tc, bool on, FaderTrack track = channel1) { return {id(n), tc, track, on}; }

struct Switch {
    Timecode tc;
    FaderTrack track;
    bool on;
    friend bool operator==(const Switch&, const Switch&) = default;
};

// The cues without their ids (`set` makes fresh ones).
std::vector<Switch> switches(const std::vector<MuteCue>& cues) {
    std::vector<Switch> out;
    for (const MuteCue& cue : cues) out.push_back({cue.tc, cue.track, cue.on});
    return out;
}

TEST(MuteTimeline, ReadsTheStateOfAStripAtATimeWithinATenthOfAMillisecond) {
    const std::vector<MuteCue> cues{at(2, {0, 0, 12, 0}, false), at(1, {0, 0, 10, 0}, true),
                                    at(3, {0, 0, 11, 0}, false, channel2)};
    struct Row {
        double t;
        std::optional<bool> want;
    };
    // The cue at 10 s is 0.05 ms after 9.99995 and already counts, but it is 0.2 ms after 9.9998
    // and does not. Nullopt means no cue yet, which is not the same as off.
    const Row rows[] = {{9.9998, std::nullopt}, {9.99995, true}, {11.5, true}, {12, false}, {100, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(MuteTimeline::state(row.t, cues, channel1, 25), row.want);
    }
    EXPECT_EQ(MuteTimeline::state(100, cues, {FaderTrack::channel, 0, 2}, 25), std::nullopt);
}

TEST(MuteTimeline, GathersMutedSpansIgnoringRepeatedSwitches) {
    const std::vector<MuteCue> cues{at(1, {0, 0, 5, 0}, true),  at(2, {0, 0, 6, 0}, true),
                                    at(3, {0, 0, 8, 0}, false), at(4, {0, 0, 9, 0}, false),
                                    at(5, {0, 0, 12, 0}, true), at(6, {0, 0, 7, 0}, false, channel2)};
    // The second on at 6 s does not restart the span, and the on at 12 s has no off after it, so
    // its range has no end.
    EXPECT_EQ(MuteTimeline::mutedRanges(cues, channel1, 25), (std::vector<Range>{{5, 8}, {12, std::nullopt}}));
    EXPECT_EQ(MuteTimeline::mutedRanges(cues, channel2, 25), std::vector<Range>{});
    // Frame 12 at 25 frames a second is 12 / 25 = 0.48 s, so the span starts at 1.48 s.
    EXPECT_EQ(MuteTimeline::mutedRanges({at(1, {0, 0, 1, 12}, true), at(2, {0, 0, 2, 0}, false)}, channel1, 25),
              (std::vector<Range>{{1.48, 2}}));
}

TEST(MuteTimeline, MutesASpanAndRestoresTheStateAfterIt) {
    // A strip without an earlier cue counts as off, so an off cue is written at 8 s to end the
    // mute.
    const std::vector<MuteCue> muted = MuteTimeline::set({}, channel1, 5, 8, true, 25);
    EXPECT_EQ(switches(muted), (std::vector<Switch>{{{0, 0, 5, 0}, channel1, true}, {{0, 0, 8, 0}, channel1, false}}));
    EXPECT_NE(muted[0].id, muted[1].id);

    // The state at 8 s counts the cue exactly there: already off, so nothing is added at 8 s.
    EXPECT_EQ(switches(MuteTimeline::set(muted, channel1, 5, 8, false, 25)),
              (std::vector<Switch>{{{0, 0, 5, 0}, channel1, false}}));
}

TEST(MuteTimeline, SettingAStateFromATimeOnDropsWhatWouldRepeatIt) {
    const std::vector<MuteCue> cues{at(1, {0, 0, 2, 0}, true), at(2, {0, 0, 9, 0}, true, channel2)};
    // The strip has been on since 2 s, so another on at 5 s would change nothing. The cues
    // themselves are compared here, not just their switches.
    const std::vector<MuteCue> same = MuteTimeline::set(cues, channel1, 5, std::nullopt, true, 25);
    EXPECT_EQ(same, cues);

    EXPECT_EQ(switches(MuteTimeline::set(cues, channel1, 5, std::nullopt, false, 25)),
              (std::vector<Switch>{{{0, 0, 2, 0}, channel1, true},
                                   {{0, 0, 5, 0}, channel1, false},
                                   {{0, 0, 9, 0}, channel2, true}}));
}

TEST(MuteTimeline, RestoresAnEarlierStateAtTheEndOfASpan) {
    // Muted from 2 s; unmuting 5...8 s must mute again at 8 s, and the old cues inside go.
    const std::vector<MuteCue> cues{at(1, {0, 0, 2, 0}, true), at(2, {0, 0, 6, 0}, true)};
    EXPECT_EQ(switches(MuteTimeline::set(cues, channel1, 5, 8, false, 25)),
              (std::vector<Switch>{{{0, 0, 2, 0}, channel1, true},
                                   {{0, 0, 5, 0}, channel1, false},
                                   {{0, 0, 8, 0}, channel1, true}}));
}

TEST(MuteTimeline, RemovesCuesOfTheStripWithinATenthOfAMillisecondBeforeTheSpan) {
    const std::vector<MuteCue> cues{at(1, {0, 0, 5, 0}, false), at(2, {0, 0, 1, 0}, true, channel2)};
    // The old cue lies 0.04 ms before the span and is replaced. The new one falls on frame 0 of
    // second 5, the same timecode.
    EXPECT_EQ(switches(MuteTimeline::set(cues, channel1, 5.00004, std::nullopt, true, 25)),
              (std::vector<Switch>{{{0, 0, 1, 0}, channel2, true}, {{0, 0, 5, 0}, channel1, true}}));
    // At 0.2 ms before the span the old cue stays. The new one still lands on the same timecode
    // and must come after it, so that on is the last state given there.
    EXPECT_EQ(switches(MuteTimeline::set(cues, channel1, 5.0002, std::nullopt, true, 25)),
              (std::vector<Switch>{{{0, 0, 1, 0}, channel2, true},
                                   {{0, 0, 5, 0}, channel1, false},
                                   {{0, 0, 5, 0}, channel1, true}}));
}

TEST(MuteTimeline, CleansRepeatedStatesOfEveryStripNotOnlyTheOneSet) {
    const std::vector<MuteCue> cues{at(1, {0, 0, 1, 0}, true, channel2), at(2, {0, 0, 3, 0}, true, channel2)};
    // Channel2's second on at 3 s goes although only channel1 is set, so a caller cannot expect
    // the cues of other strips to come back unchanged.
    EXPECT_EQ(switches(MuteTimeline::set(cues, channel1, 5, 6, true, 25)),
              (std::vector<Switch>{{{0, 0, 1, 0}, channel2, true},
                                   {{0, 0, 5, 0}, channel1, true},
                                   {{0, 0, 6, 0}, channel1, false}}));
}

}  // namespace
}  // namespace tickwell
