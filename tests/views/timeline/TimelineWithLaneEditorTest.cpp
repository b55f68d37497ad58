/*
 * Checks that keys and secondary clicks on the timeline reach the lane editor that the frame
 * itself created. A key event goes straight to the key handler, which works on the view state's
 * selection, cursor and mouse position. A click is turned by the editor into the targets under it,
 * and the menu is built from those. The results are read from the controller's automation and the
 * view state, so those must be filled in before a key or click is sent.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "LanesFrameTesting.hpp"
#include "TimelineCommandTesting.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LanesArea.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"

namespace tickwell {
namespace {

using testkit::ch1;
using testkit::ch2;
using testkit::muteAt;
using testkit::pointAt;

// The keys and menus wired to the lanes' own editor by the timeline's frame.
struct TimelineWithLaneEditor : testkit::TimelineTest {
    // Reports no modifier keys whatever the real keyboard holds, so the hand-made lanes area
    // behaves the same on each run.
    ModifierSource modifiers{[] { return ModifierKeys{}; }};
    LaneEditor* editor = nullptr;

    // made comes first, because the editor is looked up inside the view and stays owned by it. The
    // window then shows 10 seconds on 1000 points, which is 100 points to the second.
    void make() {
        made(false);
        editor = &view->lanesPlace()->findChild<LanesArea*>()->editor();
        state().window.viewStart = 0;
        state().window.span = 10;
        state().window.width = 1000;
    }
    // Calls the handler directly, so keyboard focus plays no part. The result tells whether the
    // key was taken.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return keys().handleKeyPress(QKeyEvent(QEvent::KeyPress, key, modifiers));
    }
    std::vector<LaneBand> layout() { return LaneLayout::layout(controller->automationState(), view->model().settings()); }
};

// The mute runs from 2 to 4 seconds and the click is at 3, inside it. The stale hover names the
// other channel, so a menu built from the hover would not offer the mute.
TEST_F(TimelineWithLaneEditor, TheMenuNamesTheSpanUnderTheClickNotTheLastHover) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1), pointAt(ch2, 1)});
    controller->faderAutomation().setMuteRow(ch1, true);
    controller->faderAutomation().setMuteCues({muteAt(ch1, 2, true), muteAt(ch1, 4, false)});
    const std::vector<LaneBand> lay = layout();
    const LaneBand lane = *LaneLayout::laneAtY(1, lay);
    ASSERT_EQ(lane.track, ch1);
    ASSERT_GT(lane.strip, 0);
    state().hover.targets = {HoverArea{ch2, 0, 9, false}};  // a stale hover elsewhere
    const double x = TimeWindow::xAtTime(state().window, 3);
    // Half a strip above the lane's bottom edge is the middle of the mute strip.
    const double y = lane.top + lane.h - lane.strip / 2;
    const std::vector<MenuEntry> menu = menus().pointsMenu(editor->hits().targetsHit(x, y, lay));
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().text, "Delete mute");
    EXPECT_EQ(menu.size(), 1u);
}

// Only the two selected channel 1 points are copied, so the clip is not a whole one. Pasted at 6
// seconds they lie clear of the originals at 1 and 2, and channel 1 goes from 2 points to 4.
TEST_F(TimelineWithLaneEditor, CopyAndPasteKeysGoThroughTheLanesClipboard) {
    make();
    const FaderPoint a = pointAt(ch1, 1, -5);
    const FaderPoint b = pointAt(ch1, 2, -7);
    controller->faderAutomation().setFaderPoints({a, b, pointAt(ch2, 1)});
    state().selection.selectedDots = {a.id, b.id};
    EXPECT_TRUE(press(Qt::Key_C, Qt::ControlModifier));
    ASSERT_TRUE(state().cursor.clip);
    EXPECT_FALSE(state().cursor.clip->whole);
    state().cursor.editCursor = 6;
    EXPECT_TRUE(press(Qt::Key_V, Qt::ControlModifier));
    std::size_t onCh1 = 0;
    for (const FaderPoint& p : controller->automationState().faderPoints) onCh1 += p.track == ch1 ? 1 : 0;
    EXPECT_EQ(onCh1, 4u);
    EXPECT_GE(undoSteps(), 1u);
}

// The key event carries no position, so the last mouse place and the lane layout that belonged to
// it have to be set in the state. At 5 seconds the spot is well away from the point at 1, and a
// second point appears.
TEST_F(TimelineWithLaneEditor, TheAKeyAddsAPointUnderTheMouse) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1)});
    const std::vector<LaneBand> lay = layout();
    state().mouse.p = ViewPoint{TimeWindow::xAtTime(state().window, 5), lay.front().top + 20};
    state().mouse.lay = lay;
    EXPECT_TRUE(press(Qt::Key_A));
    EXPECT_EQ(controller->automationState().faderPoints.size(), 2u);
}

// Both clicks share the same x and differ in height alone. The mute at 2 seconds has no end, so it
// still covers 5 seconds: the click in the strip offers its removal, while the one near the lane's
// top hits nothing and gives an empty menu.
TEST_F(TimelineWithLaneEditor, ASecondaryClickOnTheLanesOpensTheMenuForItsOwnPlace) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1)});
    controller->faderAutomation().setMuteRow(ch1, true);
    controller->faderAutomation().setMuteCues({muteAt(ch1, 2, true)});
    // Declared before the host, so it is destroyed after it and outlasts the shown window.
    testkit::TestLanesFrame frame;
    auto* area = new LanesArea(view->model(), modifiers, frame);
    testkit::Host host(area);
    ASSERT_TRUE(host.open({1000, 300}));
    testkit::drainEvents();
    const LaneBand lane = layout().front();
    const QPoint inMute(static_cast<int>(TimeWindow::xAtTime(state().window, 5)),
                        static_cast<int>(lane.top + lane.h - lane.strip / 2));
    QContextMenuEvent click(QContextMenuEvent::Mouse, inMute, area->mapToGlobal(inMute));
    QApplication::sendEvent(area, &click);
    const QPoint above(inMute.x(), static_cast<int>(lane.top + 5));
    QContextMenuEvent other(QContextMenuEvent::Mouse, above, area->mapToGlobal(above));
    QApplication::sendEvent(area, &other);
    std::vector<std::vector<MenuEntry>> opened;
    for (std::vector<HoverTarget>& targets : frame.menus) opened.push_back(menus().pointsMenu(std::move(targets)));
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(opened[0].size(), 1u);
    EXPECT_EQ(opened[0][0].text, "Delete mute");
    EXPECT_TRUE(opened[1].empty());
}

// Uses made alone and never touches the editor from the test, so copy and paste can work only
// through the frame's own wiring. One point and its pasted copy make 2.
TEST_F(TimelineWithLaneEditor, TheFrameWiresItsOwnLanesIntoTheKeys) {
    made(false);
    const FaderPoint a = pointAt(ch1, 1, -5);
    controller->faderAutomation().setFaderPoints({a});
    state().selection.selectedDots = {a.id};
    EXPECT_TRUE(press(Qt::Key_C, Qt::ControlModifier));
    ASSERT_TRUE(state().cursor.clip);
    state().cursor.editCursor = 6;
    EXPECT_TRUE(press(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(controller->automationState().faderPoints.size(), 2u);
}

}  // namespace
}  // namespace tickwell
