/*
 * Runs the whole timeline with its own lanes in a window and drives it by mouse and keyboard, to
 * check focus, hit tests and pasting together. A click decides which widget has the focus, press()
 * sends keys to that widget, and keys the timeline leaves alone end up in the surrounding widget's
 * list. Each test calls open() with its points first. Places to click are computed from the
 * model's layout and time window, so they follow the geometry in use. Events are drained after the
 * steps, since layout and redrawing may lag behind a change.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "TimelineCommandTesting.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderTimeline.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"
#include "views/timeline/lanes/LanesArea.hpp"
#include "views/timeline/names/LaneNameRow.hpp"
#include "views/timeline/names/NamesColumn.hpp"

namespace tickwell {
namespace {

using testkit::ch1;
using testkit::ch2;
using testkit::ch3;
using testkit::pointAt;

// The keys the timeline lets go of reach the widget it sits in, as they reach the window's
// (the modifier keys' own presses left out).
class Surroundings : public QWidget {
public:
    // In order of arrival, with their modifiers; an empty list means that the timeline took the
    // keys.
    std::vector<QKeyCombination> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta) {
            keys.push_back(event->keyCombination());
        }
    }
};

// The timeline with its own lanes at the top of a tab of a window, under a bar that is hidden at
// first, driven by the mouse and the keyboard as the window delivers them: the keys go to
// whichever widget holds the real focus. The timeline is 100 points shorter than the window, so
// that the bar moves the tab without moving or resizing the timeline within it.
struct TimelineWithRealFocus : testkit::TimelineTest {
    Surroundings* around = new Surroundings;
    QLabel* bar = new QLabel(QStringLiteral("A warning above the tab"));
    std::unique_ptr<testkit::Host> host;
    FaderTimelineView* timeline = nullptr;

    void open(const std::vector<FaderPoint>& points, QSize size = {1000, 500}) {
        // False keeps the real lanes wired up, because these tests need copy and paste to happen
        // and not just be recorded.
        made(false);
        controller->faderAutomation().setFaderPoints(points);
        bar->setFixedHeight(40);
        bar->hide();
        auto* tab = new QWidget;
        auto* tabColumn = new QVBoxLayout(tab);
        tabColumn->setContentsMargins(0, 0, 0, 0);
        // Ownership passes to the tab's layout and parent widget. The base fixture's pointer is
        // null afterwards, so the tests use this plain pointer instead.
        timeline = view.release();
        // A fixed height keeps the timeline's size when the bar takes 40 points from the tab; the
        // stretch below absorbs the loss.
        timeline->setFixedHeight(size.height() - 100);
        tabColumn->addWidget(timeline);
        tabColumn->addStretch(1);
        auto* column = new QVBoxLayout(around);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(bar);
        column->addWidget(tab, 1);
        host = std::make_unique<testkit::Host>(around);
        ASSERT_TRUE(host->open(size));
        // The first layout has to be finished before the time range is set, so that the range
        // below is the one in force.
        testkit::drainEvents();
        state().window.viewStart = 0;
        state().window.span = 30;
        // The fields were written directly, so the model has to be told that the time window
        // changed.
        timeline->model().touched(TimelineViewModel::Change::window);
        testkit::drainEvents();
    }
    TimelineViewState& state() { return timeline->model().state(); }
    LanesArea& lanes() { return *timeline->lanesPlace()->findChild<LanesArea*>(); }
    NamesColumn& names() { return *timeline->namesPlace()->findChild<NamesColumn*>(); }
    // Searches the current layout, so a hidden or missing lane fails the test and yields an empty
    // band.
    LaneBand band(const FaderTrack& track) {
        for (const LaneBand& b : timeline->model().layout()) {
            if (b.track == track) return b;
        }
        ADD_FAILURE() << "no lane";
        return {};
    }
    // Where a point is drawn in the lanes area.
    QPoint placeOf(const FaderPoint& point) {
        const double seconds = FaderTimeline::seconds(point.tc, timeline->model().fps());
        // The inverse of a hit test: time gives x through the window, and level gives y through
        // the fader law and the lane's band.
        return {static_cast<int>(std::lround(TimeWindow::xAtTime(state().window, seconds))),
                static_cast<int>(std::lround(LaneGeometry::y(band(point.track), FaderLaw::position(point.level))))};
    }
    void clickName(const FaderTrack& track) {
        LaneNameRow* row = names().row(track);
        ASSERT_NE(row, nullptr);
        // The click goes to the column, with the row's position added, because the column is the
        // widget whose mouse handling is tested.
        QTest::mouseClick(&names(), Qt::LeftButton, Qt::NoModifier, row->geometry().topLeft() + QPoint(100, 20));
        testkit::drainEvents();
    }
    void clickLanes(QPoint at) {
        QTest::mouseClick(&lanes(), Qt::LeftButton, Qt::NoModifier, at);
        testkit::drainEvents();
    }
    // A key pressed and released on the widget with the keyboard focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Whoever has the focus gets the key, so a click that gave it to the wrong widget shows up
        // in what the key does.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
        testkit::drainEvents();
    }
    // Looks the point up by id in the controller, since the caller's copy keeps the level it was
    // made with. The huge value for a deleted point fails any comparison with a real level.
    double level(const FaderPoint& point) const {
        for (const FaderPoint& p : controller->automationState().faderPoints) {
            if (p.id == point.id) return p.level;
        }
        return 1e9;
    }
    std::vector<FaderTrack> tracksWithPointAt(double seconds) const {
        std::vector<FaderTrack> tracks;
        for (const FaderPoint& p : controller->automationState().faderPoints) {
            // The tolerance is well below one frame, 0.04 s at 25 fps, so a neighbouring frame
            // does not count.
            if (std::abs(FaderTimeline::seconds(p.tc, 25) - seconds) < 0.01) tracks.push_back(p.track);
        }
        // Sorted so that the result can be compared with a list in track order, whatever order the
        // points are stored in.
        std::sort(tracks.begin(), tracks.end());
        return tracks;
    }
};

TEST_F(TimelineWithRealFocus, AClickOnANameGivesTheTimelineTheArrowKeysAndNotTheScroller) {
    std::vector<FaderPoint> points;
    for (std::int64_t idx = 0; idx < 8; ++idx) points.push_back(pointAt({FaderTrack::channel, idx}, 5));
    // The timeline gets 360 - 100 = 260 points of height, too little for eight lanes, so the
    // scroller has somewhere to go if it took the arrows.
    open(points, {1000, 360});
    QScrollBar& scroll = *timeline->lanesScroll()->verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0) << "the lanes are taller than the view";

    clickName(ch1);
    EXPECT_EQ(QApplication::focusWidget(), timeline);
    EXPECT_TRUE(state().focused);
    EXPECT_EQ(state().selection.selectedLanes, std::unordered_set<FaderTrack>{ch1});
    // The click put the cursor on channel 1, so two steps down end on channel 3.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(state().selection.selectedLanes, std::unordered_set<FaderTrack>{ch3});
    EXPECT_EQ(state().selection.laneCursor, ch3);
    // The plain moves left the anchor on channel 3, so the run now covers channels 2 and 3.
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(state().selection.selectedLanes, (std::unordered_set<FaderTrack>{ch2, ch3}));
    EXPECT_EQ(scroll.value(), 0) << "the keys moved the cursor, not the scroller";

    // Keys the timeline does not take go on to the rest of the program.
    press(Qt::Key_Left, Qt::ControlModifier);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Right);  // no point selected
    EXPECT_EQ(around->keys, (std::vector<QKeyCombination>{Qt::ControlModifier | Qt::Key_Left,
                                                          Qt::ControlModifier | Qt::Key_Right,
                                                          QKeyCombination(Qt::Key_Right)}));
    EXPECT_EQ(scroll.value(), 0);
}

TEST_F(TimelineWithRealFocus, AClickOnAPointGivesTheTimelineTheCursorAndNudgeKeys) {
    const FaderPoint a = pointAt(ch1, 5, -10);
    const FaderPoint b = pointAt(ch1, 10, -10);
    const FaderPoint c = pointAt(ch1, 15, -10);
    open({a, b, c, pointAt(ch2, 5)});
    clickLanes(placeOf(a));
    EXPECT_EQ(QApplication::focusWidget(), timeline);
    ASSERT_EQ(state().selection.selectedDots, std::unordered_set<UUID>{a.id});

    // The next point in time on the same strip, 10 s, is chosen; the point of channel 2 plays no
    // part.
    press(Qt::Key_Right);
    EXPECT_EQ(state().selection.selectedDots, std::unordered_set<UUID>{b.id});
    EXPECT_EQ(state().selection.dotCursor, b.id);
    // Ctrl with an arrow changes the selected point's level by 1: up from -10 to -9, then twice
    // down to -11.
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(level(b), -9);
    press(Qt::Key_Down, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(level(b), -11);
    // The nudges leave the cursor on b, so extending from there adds c.
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(state().selection.selectedDots, (std::unordered_set<UUID>{b.id, c.id}));
    // None of the presses above may have travelled on to the surrounding widget.
    EXPECT_TRUE(around->keys.empty());
}

TEST_F(TimelineWithRealFocus, HitTestsFollowABarThatAppearsAndGoesAboveTheTimeline) {
    const FaderPoint a = pointAt(ch1, 6);
    const FaderPoint b = pointAt(ch2, 12);
    open({a, b});
    const QWidget& viewport = *timeline->lanesScroll()->viewport();
    // Computes the lanes' place straight from the widgets, independently of the frame the model
    // keeps, so that a stale frame is noticed.
    const auto lanesInWindow = [&] {
        const QPoint at = viewport.mapTo(host.get(), QPoint(0, 0));
        return ViewRect{static_cast<double>(at.x()), static_cast<double>(at.y()), static_cast<double>(viewport.width()),
                        static_cast<double>(viewport.height())};
    };
    const ViewRect before = state().frameInWindow;
    EXPECT_EQ(before, lanesInWindow());

    bar->show();
    testkit::drainEvents();
    const ViewRect shown = state().frameInWindow;
    EXPECT_EQ(shown, lanesInWindow());
    // The bar is 40 points high and the column has no margins or spacing, so the frame moves down
    // by just that much.
    EXPECT_DOUBLE_EQ(shown.y, before.y + 40);

    // A click through the window lands on the point under it.
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, Qt::NoModifier, lanes().mapTo(host.get(), placeOf(b)));
    testkit::drainEvents();
    EXPECT_EQ(state().selection.selectedDots, std::unordered_set<UUID>{b.id});

    // A Ctrl-wheel at a's time low in the lanes, where they reach only since the bar came, zooms
    // in around a's time.
    const int x = placeOf(a).x();
    // Five points above the new bottom edge. The bar moved that edge down by 40, so with the old
    // frame this place would be outside the lanes and the wheel would not zoom.
    const QPointF low(lanes().mapTo(host.get(), QPoint(x, 0)).x(), shown.y + shown.height - 5);
    QWheelEvent wheel(low, host->mapToGlobal(low), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(host->windowHandle(), &wheel);
    testkit::drainEvents();
    // One notch the other way shrinks the span by 1.01 to the power 8, from 30 to about 27.7 s.
    EXPECT_NEAR(state().window.span, 30 * std::pow(1.01, -8), 1e-6);
    // The anchor rule seen from outside: the same x still shows a's time, 6 s, after the zoom.
    EXPECT_NEAR(TimeWindow::timeAtX(state().window, x), 6, 0.05);

    bar->hide();
    testkit::drainEvents();
    // Hiding the bar must update the frame as showing it did, though the timeline does not move
    // within its own parent in either case.
    EXPECT_EQ(state().frameInWindow, lanesInWindow());
    EXPECT_LT(state().frameInWindow.y, shown.y);
}

// Ctrl+V without a chosen lane: the pairs of the one pairing, read off where the copied point
// lands at the edit cursor.
TEST_F(TimelineWithRealFocus, CtrlVPastesOntoTheLanesThePairingChooses) {
    // The copied tracks are those whose points go to the clipboard, and the selected and hidden
    // ones are set after the copy. The pasted ones must be in track order, because
    // tracksWithPointAt() sorts.
    struct Case {
        const char* what;
        std::vector<FaderTrack> copied;
        std::unordered_set<FaderTrack> selected;
        std::vector<FaderTrack> hidden;
        std::vector<FaderTrack> pasted;
    };
    const std::vector<Case> cases = {
        {"one strip onto every selected lane", {ch1}, {ch2, ch3}, {}, {ch2, ch3}},
        {"one strip, no lane selected: onto itself", {ch1}, {}, {}, {ch1}},
        {"a hidden selected lane is no target", {ch1}, {ch2, ch3}, {ch3}, {ch2}},
        {"one strip, only a hidden lane selected: onto itself", {ch1}, {ch3}, {ch3}, {ch1}},
        {"two strips go onto themselves whatever is selected", {ch1, ch2}, {ch3}, {}, {ch1, ch2}},
    };
    // New ids on each call, so no row of the table can match points of the row before.
    const auto onePointEach = [] {
        std::vector<FaderPoint> points;
        for (const FaderTrack& track : {ch1, ch2, ch3}) points.push_back(pointAt(track, 2));
        return points;
    };
    open(onePointEach());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // An earlier row may have hidden channel 3, which would change the pairing for this one.
        controller->faderAutomation().unhideTracks({ch1, ch2, ch3});
        const std::vector<FaderPoint> points = onePointEach();
        controller->faderAutomation().setFaderPoints(points);
        state().selection.selectedDots.clear();
        testkit::drainEvents();
        // This gives the timeline the focus for the key presses but also selects channel 1, so the
        // lanes for the row are set later.
        clickName(ch1);
        ASSERT_EQ(QApplication::focusWidget(), timeline);
        for (const FaderPoint& p : points) {
            // The points are selected in the state directly, which avoids a series of clicks with
            // modifiers.
            if (std::find(row.copied.begin(), row.copied.end(), p.track) != row.copied.end()) state().selection.selectedDots.insert(p.id);
        }
        press(Qt::Key_C, Qt::ControlModifier);
        // Without a clip the paste would have nothing to place and the checks below would mislead.
        ASSERT_TRUE(state().cursor.clip);
        // Hidden after the copy, so that the row tests the target of the paste and not what can be
        // copied.
        if (!row.hidden.empty()) controller->faderAutomation().hideTracks(row.hidden);
        state().selection.selectedLanes = row.selected;
        // The row's own points are at 2 s, so whatever lies at 20 s came from the paste.
        state().cursor.editCursor = 20;
        // Counted after the hiding, so that a step it may add is not taken for the paste's.
        const std::size_t undoBefore = undoSteps();
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(tracksWithPointAt(20), row.pasted);
        // One undo step for the whole paste, even when it lands on two lanes.
        EXPECT_EQ(undoSteps(), undoBefore + 1);
        // The pasted points replace the copied ones as the selection: in the first row one point
        // is copied and two are selected afterwards.
        EXPECT_EQ(state().selection.selectedDots.size(), row.pasted.size());
    }
}

}  // namespace
}  // namespace tickwell
