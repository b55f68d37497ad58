/*
 * Checks which mute changes a planner reports as the time moves from one frame to the next. Each
 * handle() call compares its time with the previous one and passes the cues in between to the
 * callback, at most one per strip. The planner therefore carries state: a first call, or
 * continueFrom(), has to set the starting frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/MutePlanner.hpp"

namespace tickwell {
namespace {

using testkit::channel1;
using testkit::channel2;
using testkit::id;

const FaderTrack channel1Send{FaderTrack::channel, 0, 3};

std::vector<MuteCue> passing(const std::vector<MuteCue>& plan, Timecode from, Timecode to) {
    MutePlanner planner;
    planner.setCues(plan);
    std::vector<MuteCue> changes;
    const auto collect = [&](const MuteCue& cue) { changes.push_back(cue); };
    planner.handle(from, false, false, false, collect);
    // The first call only sets the starting frame, so anything it reported is discarded before the
    // step under test.
    changes.clear();
    planner.handle(to, false, false, false, collect);
    return changes;
}

TEST(MutePlanner, SendsOnlyTheLastStateOfAStripPassedInOneFrame) {
    const MuteCue on{id(1), {0, 0, 10, 0}, channel1, true};
    const MuteCue off{id(2), {0, 0, 10, 2}, channel1, false};
    // The step includes its end frame: reaching frame 2 passes both cues and leaves the later
    // "off", while stopping at frame 1 passes just "on".
    EXPECT_EQ(passing({on, off}, {0, 0, 9, 24}, {0, 0, 10, 2}), (std::vector<MuteCue>{off}));
    EXPECT_EQ(passing({on, off}, {0, 0, 9, 24}, {0, 0, 10, 1}), (std::vector<MuteCue>{on}));
}

TEST(MutePlanner, SendsStripsInTheOrderOfTheirFirstPassedCueWithASendApartFromItsStrip) {
    const MuteCue send{id(1), {0, 0, 10, 0}, channel1Send, true};
    const MuteCue two{id(2), {0, 0, 10, 0}, channel2, true};
    const MuteCue one{id(3), {0, 0, 10, 1}, channel1, true};
    const MuteCue sendAgain{id(4), {0, 0, 10, 1}, channel1Send, false};
    // Given out of time order: the planner sorts, ties keeping their order.
    EXPECT_EQ(passing({sendAgain, one, send, two}, {0, 0, 9, 24}, {0, 0, 10, 1}),
              (std::vector<MuteCue>{sendAgain, two, one}));
}

TEST(MutePlanner, StatesAcrossFramesFollowTheCuesInTime) {
    MutePlanner planner;
    planner.setSortedCues({{id(1), {0, 0, 1, 0}, channel1, true},
                           {id(2), {0, 0, 2, 0}, channel1, false},
                           {id(3), {0, 0, 3, 0}, channel1, true}});
    std::vector<bool> states;
    for (int s = 0; s <= 4; ++s) {
        for (int f = 0; f < 25; ++f) {
            planner.handle({0, 0, s, f}, false, false, false, [&](const MuteCue& cue) { states.push_back(cue.on); });
        }
    }
    // Over 125 single-frame steps each cue is reported exactly once, with no repeats in the frames
    // between.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST(MutePlanner, APlannerMadeBesideTheRunningOneGoesOnFromItsFrame) {
    MutePlanner running;
    running.handle({0, 0, 10, 0}, false, false, false, [](const MuteCue&) {});
    const MuteCue on{id(1), {0, 0, 10, 1}, channel1, true};
    MutePlanner beside;
    beside.setSortedCues({on});
    // Taking over frame 0 of second 10 makes the next call an ordinary one-frame step, so the cue
    // at frame 1 is passed although this planner has handled no time itself.
    beside.continueFrom(running);
    std::vector<MuteCue> changes;
    beside.handle({0, 0, 10, 1}, false, false, false, [&](const MuteCue& cue) { changes.push_back(cue); });
    EXPECT_EQ(changes, std::vector<MuteCue>{on});
}

}  // namespace
}  // namespace tickwell
