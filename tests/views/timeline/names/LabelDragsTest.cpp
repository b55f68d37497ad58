/*
 * Plays presses, drags and releases on the lane names through `LabelDrags` and checks the
 * resulting heights and selection. Where a gesture starts decides its meaning: near an edge it
 * resizes, elsewhere it clicks or selects a range. `changed` runs for the press and the move, then
 * `ended` finishes the gesture. Heights land in `settings` and the selection in `state`, and both
 * carry over to the next gesture of a test.
 */
#include <gtest/gtest.h>

#include "NamesTesting.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/names/LabelDrags.hpp"

namespace tickwell {
namespace {

using testkit::strips::channel;
using namespace std::chrono_literals;

// Handed to `ended` together with `now`, so the tests don't depend on the system's double-click
// time.
constexpr auto doubleClick = 400ms;

// Three lanes of 64; the second has a mute strip of 32 (its band 64...160).
struct LabelDragsTest : testkit::NamesFixture {
    TimelineSettings settings{store};
    TimelineViewState state;
    std::vector<FaderTrack> lanes{channel(0), channel(1), channel(2)};
    // Moved by hand instead of read from the clock. Steps of 1 s keep two clicks apart; steps of
    // 100 ms make them a double click.
    TimelineClock::time_point now = TimelineClock::now();

    LabelDragsTest() {
        c().faderAutomation().setMuteRow(channel(1), true);
        for (const FaderTrack& lane : lanes) c().faderAutomation().addFaderRow(lane);
    }
    // Computed on every call, because a resize moves the lanes below it and the next call must see
    // the new bands.
    std::vector<LaneBand> layout() { return LaneLayout::layout(automation(), settings); }

    // A press at `from` moved to `to` and released there.
    void gesture(double fromY, double toY, ModifierKeys keys = {}, double dx = 0) {
        const LabelDrags::Gesture start{{20, fromY}, {20, fromY}};
        const LabelDrags::Gesture end{{20, fromY}, {20 + dx, toY}};
        LabelDrags::changed(state, settings, layout(), lanes, start, keys);
        LabelDrags::changed(state, settings, layout(), lanes, end, keys);
        LabelDrags::ended(state.lanes, state.selection, settings, layout(), end, keys, now, doubleClick);
    }
    void click(double y, ModifierKeys keys = {}) { gesture(y, y, keys); }
};

TEST_F(LabelDragsTest, LayoutIsTheOneTheTestsAssume) {
    const std::vector<LaneBand> bands = layout();
    ASSERT_EQ(bands.size(), 3u);
    // 96 is 64 of fader lane plus the strip of 32. The y values in the other tests are derived
    // from these bands.
    EXPECT_EQ(bands[1], (LaneBand{channel(1), 64, 96, 32}));
}

TEST_F(LabelDragsTest, EdgesAreFoundWithinFourPointsOfTheBottomOrTheMuteStrip) {
    const std::vector<LaneBand> bands = layout();
    EXPECT_EQ(LabelDrags::edgeHit(bands, 61), (LabelDrags::EdgeHit{bands[0], false})) << "3 above the bottom";
    EXPECT_EQ(LabelDrags::edgeHit(bands, 59), std::nullopt) << "5 above";
    EXPECT_EQ(LabelDrags::edgeHit(bands, 157), (LabelDrags::EdgeHit{bands[1], true})) << "a mute strip's bottom";
    // The strip starts at 64 + 96 - 32 = 128, so 130 is 2 from that edge, which resizes the fader
    // part and not the strip.
    EXPECT_EQ(LabelDrags::edgeHit(bands, 130), (LabelDrags::EdgeHit{bands[1], false})) << "above the mute strip";
}

TEST_F(LabelDragsTest, EdgeDragsResizeWithinTheirLimits) {
    // Grabbed 2 above the bottom and moved by 40: the height grows by the distance moved, 64 + 40
    // = 104, and doesn't jump to the pointer.
    gesture(62, 62 + 40);
    EXPECT_EQ(settings.heightsText(), "0/0:104");
    // The bottom is now at 104, so this grabs it exactly. The height stops at 600 here and at 30
    // in the next drag.
    gesture(62 + 40 + 2, 2000);
    EXPECT_EQ(settings.heightsText(), "0/0:600");
    gesture(layout()[0].h - 1, -500);
    EXPECT_EQ(settings.heightsText(), "0/0:30");
    EXPECT_EQ(state.lanes.labelDrag, std::nullopt);

    // The second lane now starts at 30; its mute strip's bottom at 30 + 96.
    gesture(30 + 96 - 1, 30 + 96 + 500);
    EXPECT_EQ(settings.muteHeightsText(), "0/1:200");
    // After the last drag the strip is 200 tall and ends at 30 + 64 + 200 = 294; this grabs it 1
    // above.
    gesture(30 + 64 + 200 - 1, 0);
    EXPECT_EQ(settings.muteHeightsText(), "0/1:20");
    EXPECT_TRUE(state.selection.selectedLanes.empty()) << "a resize selects nothing";
}

TEST_F(LabelDragsTest, ResizingASelectedLaneResizesEverySelectedLane) {
    state.selection.selectedLanes = {channel(0), channel(2)};
    // Grabs the bottom of the third lane at 224 and moves it by 10, so both selected lanes go from
    // 64 to 74 and the unselected one keeps its height.
    gesture(64 + 96 + 64 - 2, 64 + 96 + 64 - 2 + 10);
    EXPECT_EQ(LaneLayout::parseHeights(settings.heightsText()),
              (LaneLayout::Heights{{channel(0), 74}, {channel(2), 74}}));
    // The edge zone of a lane 74 tall starts at 70. 62 is above it, and 72 is still in the same
    // lane, so only that lane ends up selected.
    gesture(64 - 2, 64 - 2 + 10);  // the first is 74 tall now, so this is inside it, not its edge
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)})) << "a click on the name";
}

TEST_F(LabelDragsTest, ClicksSelectToggleAndExtend) {
    click(10);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)}));
    EXPECT_EQ(state.selection.laneCursor, channel(0));
    // Without this pause the next click would be the second of a double click and resize the lane.
    now += 1s;
    click(10);
    EXPECT_TRUE(state.selection.selectedLanes.empty()) << "the only selected lane deselects";
    now += 1s;
    click(200);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(2)}));
    now += 1s;
    click(10, {.ctrl = true});
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0), channel(2)}));
    EXPECT_EQ(state.selection.laneAnchor, channel(0));
    now += 1s;
    click(200, {.ctrl = true});
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)}));
    EXPECT_EQ(state.selection.laneAnchor, channel(2)) << "Ctrl moves the anchor";
    now += 1s;
    // The first lane is the only one selected, so this click deselects it, but it also brings the
    // anchor back from the third lane. The Shift click then selects from that anchor to the second
    // lane.
    click(10);
    now += 1s;
    click(100, {.shift = true});
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0), channel(1)}));
    EXPECT_EQ(state.selection.laneAnchor, channel(0)) << "Shift keeps the anchor";
    EXPECT_EQ(state.selection.laneCursor, channel(1));
    EXPECT_TRUE(state.focused);
}

TEST_F(LabelDragsTest, AWobbleOfThreeIsAClickAndFourSelectsARange) {
    gesture(10, 10, {}, 3);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)}));
    now += 1s;
    state.selection.selectedLanes.clear();
    gesture(10, 10, {}, 4);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)})) << "a one-lane range";
    // The third lane is outside the drag from 10 to 100, so its absence afterwards shows that the
    // old selection was replaced.
    state.selection.selectedLanes = {channel(2)};
    gesture(10, 100);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0), channel(1)}))
        << "a plain drag starts a new selection";
    // Both ends lie in the third lane; Ctrl adds it to the two already selected.
    gesture(200, 170, {.ctrl = true});
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0), channel(1), channel(2)}));
}

TEST_F(LabelDragsTest, DoubleClicksToggleLargeAndNormalHeights) {
    click(10);
    now += 100ms;
    click(10);
    EXPECT_EQ(settings.heightsText(), "0/0:200");
    // The pair is used up, so a quick third click can't form another double click with the second.
    EXPECT_EQ(state.lanes.lastLabelClick, std::nullopt);
    EXPECT_EQ(state.selection.selectedLanes, (std::unordered_set<FaderTrack>{channel(0)})) << "the second click selects nothing";
    now += 1s;
    click(10);
    now += 100ms;
    click(10);
    EXPECT_EQ(settings.heightsText(), "") << "200 is at least 180: back to normal";

    // A double click on the mute strip (64 + 64...160) toggles the strip: 32 becomes max(64, 80).
    now += 1s;
    // 140 is more than 4 away from both edges of the strip, 128 and 160, so the press isn't taken
    // for a resize.
    click(140);
    now += 100ms;
    click(140);
    EXPECT_EQ(settings.muteHeightsText(), "0/1:80");
    now += 1s;
    // The strip now reaches from 128 to 208, and 168 is in its middle. At 80 it counts as large
    // and returns to normal, while the lane's own height is left alone.
    click(64 + 64 + 40);
    now += 100ms;
    click(64 + 64 + 40);
    EXPECT_EQ(settings.muteHeightsText(), "");
    EXPECT_EQ(settings.heightsText(), "");

    now += 1s;
    click(10);
    // Exactly the limit: a second click has to come in less than 400 ms.
    now += doubleClick;
    click(10);
    EXPECT_EQ(settings.heightsText(), "") << "too slow for a double click";
}

}  // namespace
}  // namespace tickwell
