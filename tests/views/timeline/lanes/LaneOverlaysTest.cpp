/*
 * Checks the overlays computed over the lanes: the readout label, the area edge with its grip, the
 * hovered point and the rubber band. A test writes hover, drag or selection state, and
 * `overlays()` derives a fresh value from it, so expectations follow the latest edit. Seconds map
 * to x at 10 pt a second.
 */
#include <gtest/gtest.h>

#include "LaneEditorTesting.hpp"
#include "views/timeline/lanes/LaneOverlays.hpp"

namespace tickwell {
namespace {

struct LaneOverlaysTest : testkit::LaneEditorFixture {
    LaneOverlays overlays() { return LaneOverlays::of(state, c.automationState(), editor.hits(), lay, 25); }
};

// The label sits 12 right of and 26 above the pointer, then is clamped: 390 + 12 = 402 becomes 400
// - 170 = 230, and 10 - 26 = -16 becomes 0.
TEST_F(LaneOverlaysTest, TheReadoutStaysInsideTheArea) {
    struct Case {
        ViewPoint pointer;
        ViewPoint label;
    };
    const std::vector<Case> cases = {
        {{100, 100}, {112, 74}},
        {{390, 100}, {230, 74}},  // held 170 pt from the right edge
        {{100, 10}, {112, 0}},    // never above the top
    };
    for (const Case& test : cases) {
        state.hover.readout = TimelineViewState::Readout{test.pointer, "x"};
        ASSERT_TRUE(overlays().readout);
        EXPECT_EQ(overlays().readout->at, test.label) << test.pointer.x << "," << test.pointer.y;
    }
}

// The last flag picks the edge: true marks 10 s at x 100, false 20 s at x 200. Line and grip are
// centred there, and the grip ends 2 above the region's bottom.
TEST_F(LaneOverlaysTest, EdgeGripsMarkTheEdgeOverItsRow) {
    state.hover.edge = AreaEdge{ch2, false, 10, 20, true};
    std::optional<LaneOverlays::EdgeGrip> edge = overlays().edge;
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->line, QRectF(99.25, 64, 1.5, 64));  // the whole fader region
    EXPECT_EQ(edge->grip, QRectF(95.5, 106, 9, 20));
    state.hover.edge = AreaEdge{ch1, true, 10, 20, false};
    edge = overlays().edge;
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->line, QRectF(199.25, 40, 1.5, 24));  // the mute strip
    EXPECT_EQ(edge->grip, QRectF(195.5, 42, 9, 20));
    state.hover.edge = AreaEdge{testkit::channel(9), false, 10, 20, true};  // no lane
    EXPECT_FALSE(overlays().edge);
}

TEST_F(LaneOverlaysTest, TheHoveredPointIsRedWhenSelectedAndHiddenWithoutItsLane) {
    const FaderPoint p = add(ch2, 10, 0.5);
    state.hover.dot = p.id;
    ASSERT_TRUE(overlays().dot);
    EXPECT_EQ(overlays().dot->centre.x, 100);
    EXPECT_FALSE(overlays().dot->selected);
    state.selection.selectedDots = {p.id};
    EXPECT_TRUE(overlays().dot->selected);
    lay.pop_back();
    lay.pop_back();  // channel 2 has no lane now
    EXPECT_FALSE(overlays().dot);
    state.hover.dot = UUID::random();
    EXPECT_FALSE(overlays().dot);
}

// The second corner lies left of and above the first, yet the rectangle has a positive size.
TEST_F(LaneOverlaysTest, TheRubberBandShowsBothCornersTimes) {
    state.drag.rubberA = TimelineViewState::RubberCorner{20, 100};
    EXPECT_FALSE(overlays().rubber);
    state.drag.rubberB = TimelineViewState::RubberCorner{10, 50};
    EXPECT_EQ(overlays().rubber, (ViewRect{100, 50, 100, 50}));
}

}  // namespace
}  // namespace tickwell
