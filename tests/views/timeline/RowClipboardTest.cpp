/*
 * Checks copying one track's points as a row and choosing the tracks they are pasted onto. copyRow
 * makes a clip of the points of one track, and pasteTargets pairs each source track in a clip's
 * items with its targets. The pairs depend on how many source tracks there are, on the lanes shown
 * and on which of them are selected.
 */
#include <gtest/gtest.h>

#include "TimelineTesting.hpp"
#include "views/timeline/RowClipboard.hpp"

namespace tickwell {
namespace {

using testkit::channel;
using testkit::point;
using testkit::send;
using Pairs = std::vector<std::pair<FaderTrack, FaderTrack>>;

TEST(RowClipboard, ARowCopyTakesOnlyThatTracksPointsInTimeOrderAtAbsoluteTimes) {
    const std::vector<FaderPoint> points{point(channel(1), {1, 0, 5, 0}, -5), point(send(1, 2), {1, 0, 1, 0}, -20),
                                         point(channel(1), {1, 0, 0, 12}, -10), point(channel(2), {1, 0, 0, 0})};
    const std::optional<Clip> clip = RowClipboard::copyRow(points, channel(1), 25);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->whole);
    EXPECT_EQ(clip->span, 0);
    ASSERT_EQ(clip->items.size(), 2u);
    EXPECT_EQ(clip->items[0].track, channel(1));
    // For a row, dt is the time of day in seconds and not a distance from the first point:
    // 01:00:00:12 is 3600 + 12 / 25 = 3600.48. The item comes first although its point was stored
    // later in the list.
    EXPECT_DOUBLE_EQ(clip->items[0].dt, 3600.48);
    EXPECT_EQ(clip->items[0].level, -10);
    EXPECT_DOUBLE_EQ(clip->items[1].dt, 3605);
    const std::optional<Clip> sendRow = RowClipboard::copyRow(points, send(1, 2), 25);
    ASSERT_TRUE(sendRow);
    EXPECT_EQ(sendRow->items.size(), 1u);
}

TEST(RowClipboard, ARowWithoutPointsCopiesNothing) {
    EXPECT_FALSE(RowClipboard::copyRow({point(channel(1), {1, 0, 0, 0})}, channel(3), 25));
}

TEST(RowClipboard, OneSourceGoesOntoEachSelectedLaneInLaneOrder) {
    const std::vector<Clip::Item> items{{channel(9), 1, 0}, {channel(9), 2, 0}};
    const std::vector<FaderTrack> lanes{channel(1), channel(4), channel(9)};
    // The selection names 4 before 1, but the pairs follow the order of the lanes. Without a
    // selection the source goes back onto itself.
    EXPECT_EQ(RowClipboard::pasteTargets(items, lanes, {channel(4), channel(1)}),
              (Pairs{{channel(9), channel(1)}, {channel(9), channel(4)}}));
    EXPECT_EQ(RowClipboard::pasteTargets(items, lanes, {}), (Pairs{{channel(9), channel(9)}}));
}

TEST(RowClipboard, SeveralSourcesGoBackOntoThemselvesInStripOrder) {
    // Channel 5 has two items but gives one pair. With several sources the selected lane is
    // ignored.
    const std::vector<Clip::Item> items{{channel(5), 1, 0}, {channel(2), 1, 0}, {channel(5), 3, 0}};
    EXPECT_EQ(RowClipboard::pasteTargets(items, {channel(1)}, {channel(1)}),
              (Pairs{{channel(2), channel(2)}, {channel(5), channel(5)}}));
    EXPECT_TRUE(RowClipboard::pasteTargets({}, {channel(1)}, {channel(1)}).empty());
}

TEST(RowClipboard, ASelectedLaneWithoutALaneIsNoTarget) {
    const std::vector<Clip::Item> items{{channel(9), 1, 0}};
    // Channel 3 is selected but not among the lanes, so no target remains and the paste falls back
    // to the source track.
    EXPECT_EQ(RowClipboard::pasteTargets(items, {channel(1)}, {channel(3)}), (Pairs{{channel(9), channel(9)}}));
}

}  // namespace
}  // namespace tickwell
