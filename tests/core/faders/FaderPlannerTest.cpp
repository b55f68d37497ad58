/*
 * Drives a planner through time codes frame by frame and checks which cues it starts. Each
 * expected start pairs a cue with the level the plan held on that strip before it, or with nothing
 * if the strip has no earlier cue. A planner needs a first frame to place its window; the next
 * frame then passes the cues after the first one, up to and including its own time. The plan can
 * be replaced, or another planner take over, between frames without losing that window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderPlanner.hpp"

namespace tickwell {
namespace {

using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::id;

// The fade of 1 s and the empty note are the same throughout, so cues differ in id, time, strip
// and level alone.
FaderCue cue(int n, Timecode tc, FaderTrack track, double level) { return FaderCue(id(n), tc, track, level, 1, ""); }

// Collects what the planner hands to the callback while `handle` runs. Each call also moves the
// window on, so the order of calls on one planner matters.
std::vector<FaderPlanner::Start> frame(FaderPlanner& planner, Timecode tc) {
    std::vector<FaderPlanner::Start> starts;
    planner.handle(tc, false, false, false, [&](const FaderPlanner::Start& start) { starts.push_back(start); });
    return starts;
}

// The starts of the frame `to`, after a frame at `from`.
std::vector<FaderPlanner::Start> passing(const std::vector<FaderCue>& plan, Timecode from, Timecode to) {
    // A new planner for each call, so no window is left over from an earlier one. The result of
    // the first frame is dropped, as it only sets where the window begins.
    FaderPlanner planner;
    planner.setCues(plan);
    frame(planner, from);
    return frame(planner, to);
}

TEST(FaderPlanner, StartsOnlyTheLatestPassedCueOfAStripWithThePlansLevelBeforeIt) {
    const FaderCue first = cue(1, {0, 0, 10, 0}, channel1, -10);
    const FaderCue second = cue(2, {0, 0, 10, 1}, channel1, -5);
    // Both cues lie in the window, yet the first is not started; its -10 survives as the previous
    // level of the second.
    EXPECT_EQ(passing({first, second}, {0, 0, 9, 24}, {0, 0, 10, 1}),
              (std::vector<FaderPlanner::Start>{{second, -10.0}}));
}

TEST(FaderPlanner, GivesNoPreviousLevelToAStripsFirstCue) {
    const FaderCue other = cue(1, {0, 0, 5, 0}, channel2, -20);
    // The cue on the other strip comes earlier, but its -20 must not be taken as the previous
    // level here.
    const FaderCue only = cue(2, {0, 0, 10, 0}, channel1, -3);
    EXPECT_EQ(passing({other, only}, {0, 0, 9, 24}, {0, 0, 10, 0}),
              (std::vector<FaderPlanner::Start>{{only, std::nullopt}}));
}

TEST(FaderPlanner, TakesThePreviousLevelFromAnEarlierTimeNeverFromACueAtTheSameTime) {
    const FaderCue earlier = cue(1, {0, 0, 5, 0}, channel1, -20);
    const FaderCue sameA = cue(2, {0, 0, 10, 0}, channel1, -10);
    const FaderCue sameB = cue(3, {0, 0, 10, 0}, channel1, -3);
    EXPECT_EQ(passing({earlier, sameA, sameB}, {0, 0, 9, 24}, {0, 0, 10, 0}),
              (std::vector<FaderPlanner::Start>{{sameB, -20.0}}));
    // Given in the other order, the other cue is the later one in the plan and wins.
    EXPECT_EQ(passing({earlier, sameB, sameA}, {0, 0, 9, 24}, {0, 0, 10, 0}),
              (std::vector<FaderPlanner::Start>{{sameA, -20.0}}));
    // Without the cue at 5 s there is no earlier time to look back to, and the first of the pair
    // still does not count.
    EXPECT_EQ(passing({sameA, sameB}, {0, 0, 9, 24}, {0, 0, 10, 0}),
              (std::vector<FaderPlanner::Start>{{sameB, std::nullopt}}));
}

TEST(FaderPlanner, StartsStripsInTheOrderOfTheirFirstPassedCueAndKeepsAStripApartFromItsPan) {
    const FaderCue c2a = cue(1, {0, 0, 10, 0}, channel2, -10);
    const FaderCue pan = cue(2, {0, 0, 10, 0}, channel1Pan, -15);
    const FaderCue c1 = cue(3, {0, 0, 10, 1}, channel1, 0);
    const FaderCue c2b = cue(4, {0, 0, 10, 2}, channel2, -4);
    const FaderCue later = cue(5, {0, 0, 10, 3}, channel1, -8);
    // Sorted by time, channel2 is passed first at 10:00, then the pan, then channel1 at 10:01.
    // Channel2 keeps its first place although the cue it starts is the one at 10:02. The cue at
    // 10:03 lies beyond the window.
    EXPECT_EQ(passing({later, c2b, c1, c2a, pan}, {0, 0, 9, 24}, {0, 0, 10, 2}),
              (std::vector<FaderPlanner::Start>{{c2b, -10.0}, {pan, std::nullopt}, {c1, std::nullopt}}));
}

TEST(FaderPlanner, LooksBackOverTheWholePlanNotOnlyThisFrame) {
    // The cue at 1 s was passed long before this window. The one at 2 s is nearer, but on another
    // strip.
    const std::vector<FaderCue> plan{cue(1, {0, 0, 1, 0}, channel1, -30), cue(2, {0, 0, 2, 0}, channel2, -1),
                                     cue(3, {0, 0, 10, 0}, channel1, -6)};
    EXPECT_EQ(passing(plan, {0, 0, 9, 24}, {0, 0, 10, 0}), (std::vector<FaderPlanner::Start>{{plan[2], -30.0}}));
}

TEST(FaderPlanner, KeepsStartingCorrectlyFrameAfterFrameAndAfterTheCuesAreReplaced) {
    FaderPlanner planner;
    planner.setCues({cue(1, {0, 0, 10, 0}, channel1, -10), cue(2, {0, 0, 10, 2}, channel1, -5)});
    frame(planner, {0, 0, 9, 24});
    EXPECT_EQ(frame(planner, {0, 0, 10, 0}).size(), 1u);
    // The window moved on with the last frame, so the cue at 10:00 does not start again.
    EXPECT_TRUE(frame(planner, {0, 0, 10, 1}).empty());

    // A sorted plan given to setSortedCues plays the same; the window stays at 00:00:10:01.
    const std::vector<FaderCue> replaced{cue(3, {0, 0, 10, 1}, channel2, -1), cue(4, {0, 0, 10, 2}, channel2, -2)};
    planner.setSortedCues(replaced);
    // Cue 3 sits at the window's start and counts as already passed: it does not start, but it
    // supplies the -1 for cue 4.
    EXPECT_EQ(frame(planner, {0, 0, 10, 2}), (std::vector<FaderPlanner::Start>{{replaced[1], -1.0}}));
}

// A plan made beside the running planner and swapped in goes on from the running one's frame, as
// a plan set on it would; without the running frame the new planner starts nothing yet.
TEST(FaderPlanner, APlannerMadeBesideTheRunningOneGoesOnFromItsFrame) {
    FaderPlanner running;
    running.setCues({cue(1, {0, 0, 10, 0}, channel1, -10)});
    frame(running, {0, 0, 10, 0});
    const std::vector<FaderCue> next{cue(2, {0, 0, 10, 1}, channel2, -1)};
    FaderPlanner beside;
    beside.setSortedCues(next);
    // Copied before `continueFrom`, so this planner has seen no frame.
    FaderPlanner alone = beside;
    beside.continueFrom(running);
    // Cue 2 lies one frame after the last one of the running planner, so it is passed at once.
    // Nothing precedes it on its strip, hence no previous level.
    EXPECT_EQ(frame(beside, {0, 0, 10, 1}), (std::vector<FaderPlanner::Start>{{next[0], std::nullopt}}));
    EXPECT_TRUE(frame(alone, {0, 0, 10, 1}).empty()) << "a first frame only places the window";
}

TEST(FaderPlanner, SortsAListThatWasWronglyGivenAsSorted) {
    FaderPlanner planner;
    const FaderCue late = cue(1, {0, 0, 20, 0}, channel1, -10);
    const FaderCue early = cue(2, {0, 0, 10, 0}, channel1, -5);
    // This order breaks what the call asks for. The planner has to sort anyway, since the second
    // start needs the -5 of the earlier cue as its previous level.
    planner.setSortedCues({late, early});
    frame(planner, {0, 0, 9, 24});
    EXPECT_EQ(frame(planner, {0, 0, 10, 0}), (std::vector<FaderPlanner::Start>{{early, std::nullopt}}));
    EXPECT_EQ(frame(planner, {0, 0, 20, 0}), (std::vector<FaderPlanner::Start>{{late, -5.0}}));
}

}  // namespace
}  // namespace tickwell
