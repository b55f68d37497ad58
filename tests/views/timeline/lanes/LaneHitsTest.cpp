#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaneEditorTesting.hpp"
#include "faders/FaderLaw.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"
#include "views/timeline/lanes/LaneReadout.hpp"

namespace tickwell {
namespace {

struct LaneHitsTest : testkit::LaneEditorFixture {
    // The y of a point as drawn on its lane.
    double yOf(const FaderPoint& p, const LaneBand& lane) const {
        return LaneGeometry::y(lane, FaderLaw::position(p.level));
    }
};

TEST_F(LaneHitsTest, TheNearestPointWithinNinePointsIsHitAndASelectedOneWinsACloseCall) {
    // Two points 6.7 pt apart in x on channel 2; the mouse between them.
    const FaderPoint a = add(ch2, 10, 0.5);
    const FaderPoint b = add(ch2, 10.68, 0.5);
    const double y = yOf(a, lay[1]);
    struct Case {
        double x;
        bool selectB;
        std::optional<UUID> hit;
    };
    const std::vector<Case> cases = {
        {103.2, true, b.id},   // 3.2 pt from a, 3.6 pt from b: within half a point, b selected
        {103.2, false, a.id},  // the same without a selection: the nearer one
        {102.9, true, a.id},   // 2.9 and 3.9 pt: the nearer, selected or not
        {91, false, std::nullopt},  // exactly 9 pt from a
        {91.1, false, a.id},
    };
    for (const Case& test : cases) {
        state.selection.selectedDots = test.selectB ? std::unordered_set<UUID>{b.id} : std::unordered_set<UUID>{};
        const std::optional<LaneHits::Dot> hit = editor.hits().dotHit(test.x, y, lay);
        EXPECT_EQ(hit ? std::optional<UUID>(hit->id) : std::nullopt, test.hit) << "x " << test.x;
    }
}

TEST_F(LaneHitsTest, AMuteStripStartsOnePointAboveItAndHoldsNoPoints) {
    const FaderPoint p = add(ch1, 10, 0);  // position 0: y 33, 7 pt above the strip
    EXPECT_TRUE(editor.hits().dotHit(100, 34, lay));
    EXPECT_FALSE(editor.hits().dotHit(100, 39, lay));  // the line above the strip
    EXPECT_TRUE(LaneGeometry::inMuteStrip(lay[0], 39));
    EXPECT_FALSE(LaneGeometry::inMuteStrip(lay[0], 38.9));
    EXPECT_FALSE(LaneGeometry::inMuteStrip(lay[1], 127));  // no strip: fader area to the bottom
    (void)p;
}

TEST_F(LaneHitsTest, MutedSpansKeepTheirEndAndAreasDoNot) {
    c.faderAutomation().setMuteCues({testkit::mute(ch1, at(10), true), testkit::mute(ch1, at(12), false), testkit::mute(ch1, at(30), true)});
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch1, at(10), at(12), true), AutoRange(ch1, at(10), at(12), false)};
    c.faderAutomation().setFaderSetup(setup);
    const LaneHits hit = editor.hits();
    const std::vector<HoverTarget> inStrip = hit.targetsHit(110, 50, lay);  // 11 s in the strip
    ASSERT_EQ(inStrip.size(), 2u);
    EXPECT_EQ(std::get<HoverMute>(inStrip[0]), (HoverMute{ch1, 10, 12}));
    EXPECT_EQ(std::get<HoverArea>(inStrip[1]), (HoverArea{ch1, 10, 12, true}));
    const std::vector<HoverTarget> atEnd = hit.targetsHit(120, 50, lay);  // 12 s: the span's end
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<HoverMute>(atEnd[0]));
    EXPECT_TRUE(hit.targetsHit(120, 20, lay).empty());  // the fader area's end is not in it
    const std::vector<HoverTarget> open = hit.targetsHit(390, 50, lay);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(std::get<HoverMute>(open[0]).to, std::nullopt);  // muted to the end
}

TEST_F(LaneHitsTest, AreaEdgesAreFoundWithinSixPointsOfTheirRow) {
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch2, at(10), at(20), false)};
    c.faderAutomation().setFaderSetup(setup);
    const LaneHits hit = editor.hits();
    EXPECT_FALSE(hit.areaEdgeHit(94, 100, lay));
    const std::optional<AreaEdge> start = hit.areaEdgeHit(94.1, 100, lay);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, (AreaEdge{ch2, false, 10, 20, true}));
    const std::optional<AreaEdge> end = hit.areaEdgeHit(203, 100, lay);
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->left);
    EXPECT_FALSE(hit.areaEdgeHit(100, 20, lay));  // another lane
    // The grip: the bottom of the fader region, at most 24 pt tall, 12 pt wide.
    EXPECT_EQ(hit.edgeRect(*start, lay), (ViewRect{94, 104, 12, 24}));
    EXPECT_EQ(hit.edgeRect(AreaEdge{ch1, true, 10, 20, true}, lay), (ViewRect{94, 40, 12, 24}));
}

TEST_F(LaneHitsTest, SelectionBarsNeedTwoSelectedPointsAndTheirTopEdgeIsGrabbedWithinSevenPoints) {
    const FaderPoint a = add(ch1, 10, 0.5);
    const FaderPoint b = add(ch2, 20, 0.5);
    state.selection.selectedDots = {a.id};
    EXPECT_FALSE(editor.hits().selectionBar(lay[0]));
    state.selection.selectedDots = {a.id, b.id};
    EXPECT_EQ(editor.hits().selectionBar(lay[0]), (ViewRect{94, 2, 12, 36}));
    EXPECT_EQ(editor.hits().selectionBar(lay[1]), (ViewRect{194, 66, 12, 60}));
    EXPECT_FALSE(editor.hits().selectionBar(lay[2]));
    const LaneHits hit = editor.hits();
    EXPECT_TRUE(hit.selectionBarHit(100, 8.9, lay));
    EXPECT_FALSE(hit.selectionBarHit(100, 9, lay));  // 7 pt below the top edge
    EXPECT_TRUE(hit.selectionBarHit(106, 2, lay));  // its right end
    EXPECT_FALSE(hit.selectionBarHit(106.1, 2, lay));
}

TEST_F(LaneHitsTest, ClockTextsWrapAtMidnight) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00:00"}, {3725.9, "01:02:05"}, {86400, "00:00:00"}, {86461, "00:01:01"}, {-1, "23:59:59"}, {-0.5, "23:59:59"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(LaneReadout::clockText(seconds), text) << seconds;
}

TEST_F(LaneHitsTest, TheReadoutReadsTheLevelUnderThePointerAndNamesNoUnitOnPanLanes) {
    EXPECT_EQ(editor.readoutText(lay, 650, 71), "+10.0 dB  00:01:05");  // 7 pt below the top: position 1
    EXPECT_EQ(editor.readoutText(lay, 0, 60), "−∞ dB  00:00:00");      // in the mute strip: position 0
    EXPECT_EQ(editor.readoutText(lay, 0, 160), "C  00:00:00");          // the middle of a pan lane
    EXPECT_EQ(editor.readoutText(lay, 0, 500), "");
}

TEST_F(LaneHitsTest, HoverWritesTheHoverStateAndClearsItWhenTheMouseLeaves) {
    const FaderPoint p = add(ch2, 10, 0.5);
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch2, at(20), at(30), false)};
    c.faderAutomation().setFaderSetup(setup);
    const double y = yOf(p, lay[1]);
    editor.hover(ViewPoint{101, y}, lay);
    EXPECT_EQ(state.hover.dot, p.id);
    EXPECT_EQ(state.mouse.p, (ViewPoint{101, y}));
    editor.hover(ViewPoint{201, 120}, lay);  // on the area's start edge, in its grip
    EXPECT_FALSE(state.hover.dot);
    EXPECT_TRUE(state.hover.edge);
    EXPECT_EQ(cursor, LanesFrame::Cursor::resizeLeftRight);
    EXPECT_EQ(state.hover.targets.size(), 1u);
    editor.hover(ViewPoint{201, 80}, lay);  // near the edge, above its grip
    EXPECT_TRUE(state.hover.edge);
    EXPECT_EQ(cursor, LanesFrame::Cursor::arrow);
    editor.hover(std::nullopt, lay);
    EXPECT_FALSE(state.hover.edge);
    EXPECT_FALSE(state.mouse.p);
    EXPECT_EQ(state.hover.targets.size(), 1u);  // the spans stay for the menus
}

TEST_F(LaneHitsTest, WithTheDrawToolNoPointOrEdgeIsHoveredAndTheReadoutFollowsTheMouse) {
    const FaderPoint p = add(ch2, 10, 0.5);
    state.tools.drawMode = true;
    editor.hover(ViewPoint{100, yOf(p, lay[1])}, lay);
    EXPECT_FALSE(state.hover.dot);
    ASSERT_TRUE(state.hover.readout);
    EXPECT_EQ(state.hover.readout->at.x, 100);
    EXPECT_EQ(cursor, LanesFrame::Cursor::arrow);
}

TEST_F(LaneHitsTest, HoverChangesNothingDuringADrag) {
    state.drag.kind = RubberDrag{};
    editor.hover(ViewPoint{100, 100}, lay);
    EXPECT_FALSE(state.mouse.p);
}

TEST_F(LaneHitsTest, TheAddGhostSitsOnTheLineWhereTheStripHasOne) {
    add(ch2, 10, 0.5);
    keys.ctrl = true;
    editor.hover(ViewPoint{200, 80}, lay);
    ASSERT_TRUE(state.hover.addGhost);
    EXPECT_NEAR(state.hover.addGhost->y, 71 + 50 * 0.5, 0.2);  // the line's level, not the mouse
    editor.hover(ViewPoint{50, 80}, lay);  // before the first point: the mouse height
    ASSERT_TRUE(state.hover.addGhost);
    EXPECT_EQ(state.hover.addGhost->y, 80);
    editor.hover(ViewPoint{50, 50}, lay);  // channel 1's mute strip
    EXPECT_FALSE(state.hover.addGhost);
}

}  // namespace
}  // namespace tickwell
