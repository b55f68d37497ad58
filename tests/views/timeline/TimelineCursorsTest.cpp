/*
 * Exercises the arrow-key moves of the point cursor and the lane cursor without any view. Both
 * move functions take the selection, the cursor and the anchor, change them in place, and return
 * whether the key was handled. The fixtures own those three values, so a test sets a starting
 * state, calls move() and reads the same fields again. A plain move replaces the selection and
 * sets the anchor, while an extending move keeps the anchor and grows or shrinks the run.
 */
#include <gtest/gtest.h>

#include "views/timeline/keys/TimelineCursors.hpp"

namespace tickwell {
namespace {

using TimelineCursors::moveLaneCursor;
using TimelineCursors::movePointCursor;

constexpr int fps = 25;
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};
const FaderTrack ch4{FaderTrack::channel, 3};

// The second doubles as the point's name in these tests, and id() looks it up by that.
FaderPoint pointAt(const FaderTrack& track, int second) { return {UUID::random(), {0, 0, second, 0}, track, -10}; }

// Points 1 to 5 of channel 1 at seconds 1 to 5 (listed out of time order), one point of channel 2.
struct PointCursor : ::testing::Test {
    std::vector<FaderPoint> points{pointAt(ch1, 3), pointAt(ch1, 1), pointAt(ch1, 5),
                                   pointAt(ch1, 2), pointAt(ch1, 4), pointAt(ch2, 2)};
    std::unordered_set<UUID> selected;
    std::optional<UUID> cursor;
    std::optional<UUID> anchor;

    // A wrong second is a mistake in the test itself, so it throws instead of returning an id that
    // matches nothing.
    UUID id(int second, const FaderTrack& track = ch1) const {
        for (const FaderPoint& p : points) {
            if (p.track == track && p.tc.s == second) return p.id;
        }
        throw std::logic_error("no such point");
    }
    bool move(bool forward, bool extend) {
        // The braces carry the fixture's own fields, so what the move changes shows up in them
        // afterwards.
        return movePointCursor(points, fps, {selected, cursor, anchor}, forward, extend);
    }
    std::unordered_set<UUID> ids(std::initializer_list<int> seconds) const {
        std::unordered_set<UUID> set;
        for (int s : seconds) set.insert(id(s));
        return set;
    }
};

TEST_F(PointCursor, RightSelectsTheNextPointOfTheStripAndAnchorsIt) {
    // No cursor is set, so the move starts from the selected point.
    selected = {id(2)};
    EXPECT_TRUE(move(true, false));
    EXPECT_EQ(selected, ids({3}));
    EXPECT_EQ(cursor, id(3));
    EXPECT_EQ(anchor, id(3));
}

TEST_F(PointCursor, RightAtTheStripsEndIsHandledAndChangesNothing) {
    selected = {id(5)};
    // The key still counts as handled, so it does not go on to other widgets, but neither cursor
    // nor anchor is set.
    EXPECT_TRUE(move(true, false));
    EXPECT_EQ(selected, ids({5}));
    EXPECT_EQ(cursor, std::nullopt);
    EXPECT_EQ(anchor, std::nullopt);
}

TEST_F(PointCursor, WithoutSelectionOrCursorTheKeyIsNotHandled) {
    // The random id matches no point, and with nothing selected there is no place to start from.
    cursor = UUID::random();
    EXPECT_FALSE(move(true, false));
}

TEST_F(PointCursor, ShiftWalksARunFromTheAnchorAndBack) {
    selected = {id(2)};
    cursor = id(2);
    anchor = id(2);
    // Two steps right stretch the run from 2 to 4. The step left moves the cursor back to 3, and 4
    // drops out because the run is measured from the anchor.
    EXPECT_TRUE(move(true, true));
    EXPECT_TRUE(move(true, true));
    EXPECT_EQ(selected, ids({2, 3, 4}));
    EXPECT_TRUE(move(false, true));
    EXPECT_EQ(selected, ids({2, 3}));
    EXPECT_EQ(anchor, id(2));
    EXPECT_EQ(cursor, id(3));
}

TEST_F(PointCursor, ShiftWithoutAnchorAnchorsAtTheStart) {
    selected = {id(4)};
    // With no anchor the starting point 4 becomes the anchor before the cursor steps to 3.
    EXPECT_TRUE(move(false, true));
    EXPECT_EQ(selected, ids({3, 4}));
    EXPECT_EQ(anchor, id(4));
}

TEST_F(PointCursor, ShiftWithTheAnchorOnAnotherStripAddsTheNextPoint) {
    // A run cannot span two strips, so the next point is added to what is selected and the anchor
    // stays where it was.
    selected = {id(2, ch2), id(3)};
    cursor = id(3);
    anchor = id(2, ch2);
    EXPECT_TRUE(move(true, true));
    EXPECT_EQ(selected, (std::unordered_set<UUID>{id(2, ch2), id(3), id(4)}));
    EXPECT_EQ(anchor, id(2, ch2));
}

TEST_F(PointCursor, ACursorOnADeletedPointStartsFromTheSelection) {
    selected = {id(1)};
    cursor = UUID::random();
    EXPECT_TRUE(move(true, false));
    EXPECT_EQ(selected, ids({2}));
}

struct LaneCursor : ::testing::Test {
    // Listed from top to bottom; moving down goes towards the end of the list.
    std::vector<FaderTrack> lanes{ch1, ch2, ch3, ch4};
    std::unordered_set<FaderTrack> selected;
    std::optional<FaderTrack> cursor;
    std::optional<FaderTrack> anchor;

    bool move(bool up, bool extend) { return moveLaneCursor(lanes, {selected, cursor, anchor}, up, extend); }
};

TEST_F(LaneCursor, DownOnTheBottomLaneKeepsItSelected) {
    selected = {ch4};
    cursor = ch4;
    EXPECT_TRUE(move(false, false));
    EXPECT_EQ(selected, std::unordered_set<FaderTrack>{ch4});
    EXPECT_EQ(cursor, ch4);
}

TEST_F(LaneCursor, UpWithAStaleCursorAndNothingSelectedSelectsTheLastLane) {
    // This group is not among the lanes, so the cursor is ignored. Moving up then enters from the
    // bottom, and moving down enters from the top.
    cursor = FaderTrack{FaderTrack::group, 7};
    EXPECT_TRUE(move(true, false));
    EXPECT_EQ(selected, std::unordered_set<FaderTrack>{ch4});
    EXPECT_EQ(cursor, ch4);
    EXPECT_EQ(anchor, ch4);
}

TEST_F(LaneCursor, DownWithNothingSelectedSelectsTheFirstLane) {
    EXPECT_TRUE(move(false, false));
    EXPECT_EQ(selected, std::unordered_set<FaderTrack>{ch1});
}

TEST_F(LaneCursor, WithoutCursorItStartsAtTheLowestSelectedLane) {
    // The lowest selected lane is channel 3, so one step down reaches channel 4.
    selected = {ch1, ch3};
    EXPECT_TRUE(move(false, false));
    EXPECT_EQ(cursor, ch4);
}

TEST_F(LaneCursor, ShiftDownTwiceThenUpAlone) {
    selected = {ch1};
    cursor = ch1;
    anchor = ch1;
    // The run grows to channels 1 to 3 with the cursor on 3. The plain step up then leaves only
    // channel 2 and anchors there.
    EXPECT_TRUE(move(false, true));
    EXPECT_TRUE(move(false, true));
    EXPECT_EQ(selected, (std::unordered_set<FaderTrack>{ch1, ch2, ch3}));
    EXPECT_TRUE(move(true, false));
    EXPECT_EQ(selected, std::unordered_set<FaderTrack>{ch2});
    EXPECT_EQ(anchor, ch2);
}

TEST_F(LaneCursor, ShiftWithoutAnchorAnchorsWhereItStarted) {
    selected = {ch3};
    cursor = ch3;
    EXPECT_TRUE(move(true, true));
    EXPECT_EQ(anchor, ch3);
    EXPECT_EQ(selected, (std::unordered_set<FaderTrack>{ch2, ch3}));
}

TEST_F(LaneCursor, WithoutLanesTheKeyIsNotHandled) {
    // The cursor names a lane that is no longer listed, so there is nothing to move to.
    lanes.clear();
    cursor = ch1;
    EXPECT_FALSE(move(true, false));
}

}  // namespace
}  // namespace tickwell
