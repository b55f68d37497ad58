/*
 * Checks the whole fader timeline as a user meets it: layout, playhead, following, dragging,
 * hidden lanes, buttons and pictures. A test usually loads a small show into the controller, opens
 * the view in a window, and then acts through widgets, the view's model or the live clock. Results
 * are read from the model, the controller, the settings store or the drawn pixels. Changes reach
 * the widgets through events, so the helpers drain the event queue after opening and after a tick;
 * a test that changes the controller itself drains before it looks at widgets.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "TimelineTesting.hpp"
#include "WindowTesting.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/EmptyTimelineHint.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/HiddenChannelsBar.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/SceneRowStrip.hpp"
#include "views/timeline/TimelineButton.hpp"
#include "views/timeline/TimelineHeader.hpp"
#include "views/timeline/TimelineRuler.hpp"

namespace tickwell {
namespace {

using testkit::channel;
using testkit::point;
using Change = TimelineViewModel::Change;

// The language part of a picture's file name, so the two languages do not overwrite one another.
QString language(bool estonian) { return estonian ? QStringLiteral("et") : QStringLiteral("en"); }

// Counts paint events of a widget and of everything in it, with the region each repaints.
class PaintCounter : public QObject {
public:
    // In the order the paints happen. A region is in the coordinates of its own widget and must be
    // moved before it is compared with another's.
    std::vector<std::pair<QWidget*, QRegion>> paints;

    // Reaches the children that exist at the time of the call; widgets created later are not
    // counted. Call it after the view has settled.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The cast holds because watch installs the filter on widgets and nothing else.
            auto* widget = static_cast<QWidget*>(watched);
            paints.emplace_back(widget, static_cast<QPaintEvent*>(event)->region());
        }
        // Lets the event go on, so that the widget still paints.
        return false;
    }
};

// The timeline in a window over a Controller that was made but not started: no input runs, so
// the test alone moves the live clock.
struct TimelineInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    // Owned by the window through its layout. It dangles once the window is reset, until opened is
    // called again.
    FaderTimelineView* view = nullptr;

    TimelineInAWindow() { made(); }
    ~TimelineInAWindow() override {
        // The window goes first, so no view is left to react to the language switch. The
        // controller lives in the base and outlives the view that refers to it.
        host.reset();
        LanguageFlag::shared().switchTo(false, false);
    }

    FaderTimelineView& opened(QSize size = {1000, 600}) {
        // The new view is made before the old window is replaced. A test that opens twice resets
        // the window first, so that two views do not share one controller.
        view = new FaderTimelineView(*controller);
        host = std::make_unique<testkit::Host>(view);
        EXPECT_TRUE(host->open(size));
        testkit::drainEvents();
        return *view;
    }
    void tick(Timecode tc, LockState state = LockState::running) {
        // Stands in for the audio input: the snapshot goes straight to the live clock at 25 frames
        // a second, and draining lets the view follow before the test looks.
        EngineSnapshot snapshot;
        snapshot.state = state;
        snapshot.tc = tc;
        snapshot.rate = FrameRate::fps25;
        controller->liveClock().setSnapshot(snapshot);
        testkit::drainEvents();
    }
    // A small show: three strips with points, one with a mute row, scenes and markers.
    void loadShow() {
        // Timecode 1:00:02:00 is second 3602 on the timeline. The points lie at 3602 and 3612, at
        // 3606, and at 3620, which gives three lanes.
        controller->faderAutomation().setFaderPoints({point(channel(0), {1, 0, 2, 0}, -10), point(channel(0), {1, 0, 12, 0}, -3),
                                    point(channel(2), {1, 0, 6, 0}, -20), point(channel(4), {1, 0, 20, 0}, 0)});
        FaderSetup setup;
        setup.muteRows = {channel(2)};
        // The setup carries the markers too, so it is set before they are added; a fresh one set
        // afterwards would hold none.
        controller->faderAutomation().setFaderSetup(setup);
        controller->faderAutomation().addMarker({1, 0, 4, 0});
        controller->faderAutomation().addMarker({1, 0, 15, 0});
        controller->scenes().setCues({SceneCue(UUID::random(), Timecode{1, 0, 1, 0}, 1, "Intro"),
                             SceneCue(UUID::random(), Timecode{1, 0, 9, 0}, 2, "Verse")});
    }
    // Maps a point of a widget to the window, which is where pixels of a grabbed picture are
    // looked up.
    QPoint at(QWidget* widget, QPoint local = {}) const { return widget->mapTo(host.get(), local); }
};

TEST_F(TimelineInAWindow, WithoutLanesTheHintAndAddFaderShowUnderTheHeader) {
    FaderTimelineView& timeline = opened();
    EXPECT_FALSE(timeline.showsLanes());
    EXPECT_TRUE(timeline.hint().isVisible());
    EXPECT_TRUE(timeline.header().isVisible());
    EXPECT_EQ(timeline.hint().text().text(), QStringLiteral("Record moves, or press Add fader and draw with the pencil."));
    timeline.model().setDrawMode(true);
    EXPECT_EQ(timeline.hint().text().text(), QStringLiteral("Press Add fader to choose a fader to draw on."));
    const QRect button(timeline.hint().addFaderButton().mapTo(&timeline.hint(), QPoint()), timeline.hint().addFaderButton().size());
    // One point of play, since the centre of an integer rectangle is rounded.
    EXPECT_NEAR(button.center().x(), timeline.hint().width() / 2, 1);
    EXPECT_GT(button.top(), timeline.hint().height() / 3);
}

// The hint stands on one line, whole, in both languages, also in the narrowest timeline the
// window allows.
TEST_F(TimelineInAWindow, TheEmptyTimelinesHintStandsWholeOnOneLine) {
    for (bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        FaderTimelineView& timeline = opened({760, 400});
        const QLabel& hint = timeline.hint().text();
        SCOPED_TRACE(hint.text().toStdString());
        const QFontMetrics metrics(hint.font());
        // A label at least as wide as its text does not cut it, and a height below two line
        // spacings rules out a wrapped second line.
        EXPECT_GE(hint.width(), metrics.horizontalAdvance(hint.text()));
        EXPECT_GE(hint.height(), metrics.height());
        EXPECT_LT(hint.height(), 2 * metrics.lineSpacing());
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-empty-%1.png").arg(language(estonian)));
        // Closes this view before the next round switches the language and opens another.
        host.reset();
    }
}

TEST_F(TimelineInAWindow, LanesTakeTheirLayoutHeightsAndTheHeaderItsBands) {
    loadShow();
    FaderTimelineView& timeline = opened();
    ASSERT_TRUE(timeline.showsLanes());
    const std::vector<LaneBand> bands = timeline.model().layout();
    ASSERT_EQ(bands.size(), 3u);
    // The middle lane has a mute row, which adds half of its 64 points: 64 + 32 = 96.
    EXPECT_EQ(timeline.lanesPlace()->height(), 64 + 96 + 64);
    EXPECT_EQ(timeline.namesPlace()->height(), 64 + 96 + 64);
    EXPECT_EQ(timeline.header().height(), 71);
    const QImage image = testkit::grabbed(*host);
    const QPoint header = at(&timeline.header());
    // Samples the header inside the names column. The rows asked for, 8, 30 and 47, fall in the
    // first band of 17 points, the middle of the next one of 26, and 4 points into the third.
    const auto probe = [&](int y) { return image.pixelColor(header + QPoint(100, y)); };
    EXPECT_EQ(probe(8), timelineMid);
    EXPECT_EQ(probe(17 + 13), timelineLight);
    EXPECT_EQ(probe(17 + 26 + 4), timelineDark);
    const QPoint ruler = at(&timeline.header().ruler());
    EXPECT_EQ(image.pixelColor(ruler + QPoint(40, 2)), timelineDark);
    const QPoint scenes = at(&timeline.header().sceneRow());
    EXPECT_EQ(image.pixelColor(scenes + QPoint(1, 1)), timelineMid);
}

TEST_F(TimelineInAWindow, ANarrowStoredNamesColumnIsDrawnAt150AndThePlayheadBeginsBesideIt) {
    // Stored before the view opens, as a value left from an earlier run would be.
    store.set("faderLabelWidth", 120.0);
    loadShow();
    FaderTimelineView& timeline = opened();
    EXPECT_EQ(timeline.namesPlace()->width(), 150);
    // 150 for the column plus a dividing line of one point.
    EXPECT_EQ(timeline.header().timeColumn()->mapTo(&timeline.header(), QPoint()).x(), 151);
    EXPECT_EQ(timeline.playhead().mapTo(timeline.lanesScroll()->parentWidget(), QPoint()).x(), 151);
    // The limit applies to drawing; the stored number is not rewritten.
    EXPECT_EQ(store.number("faderLabelWidth"), 120.0);
}

TEST_F(TimelineInAWindow, TheWidthIsTheTimeColumnsAndNeverBelow100) {
    loadShow();
    FaderTimelineView& timeline = opened();
    EXPECT_EQ(timeline.model().state().window.width, timeline.header().timeColumn()->width());
    EXPECT_EQ(timeline.lanesPlace()->width(), timeline.header().timeColumn()->width());
    host->resize(200 + 1 + 80 + timeline.lanesScroll()->verticalScrollBar()->sizeHint().width(), 600);
    testkit::drainEvents();
    EXPECT_EQ(timeline.header().timeColumn()->width(), 80);
    EXPECT_EQ(timeline.model().state().window.width, 100);
}

TEST_F(TimelineInAWindow, ThePlayheadStandsAtItsTimeOverTheLanes) {
    loadShow();
    FaderTimelineView& timeline = opened();
    // Following is off so that the clock cannot move the window while the line's place is checked.
    timeline.model().state().tools.follow = false;
    tick({1, 0, 15, 0});
    ASSERT_TRUE(timeline.playhead().lineX());
    const double x = *timeline.playhead().lineX();
    // Timecode 1:00:15:00 is 3615 seconds.
    EXPECT_DOUBLE_EQ(x, timeline.model().xAtTime(3615));
    const QImage image = testkit::grabbed(*host);
    const QPoint lanes = at(timeline.lanesPlace());
    EXPECT_EQ(image.pixelColor(lanes + QPoint(static_cast<int>(x), 20)), Palette::amber);
    EXPECT_EQ(image.pixelColor(lanes + QPoint(static_cast<int>(x) + 4, 20)) == Palette::amber, false);
    tick({1, 0, 40, 0});
    // Second 3640 is outside the visible window, so the playhead has no line at all instead of one
    // held at the edge.
    EXPECT_FALSE(timeline.playhead().lineX());
}

TEST_F(TimelineInAWindow, ClockTicksRepaintOnlyThePlayheadsColumns) {
    loadShow();
    FaderTimelineView& timeline = opened();
    timeline.model().state().window.viewStart = 3600;
    timeline.model().state().window.span = 30;
    // The window was written directly into the state, which tells nobody; this announces the
    // change to the widgets.
    timeline.model().touched(Change::window);
    // Placed before the counter is attached, so that the repaint caused by the new window is not
    // counted.
    tick({1, 0, 1, 0});
    PaintCounter counter;
    counter.watch(timeline.lanesPlace());
    counter.watch(timeline.namesPlace());
    counter.watch(&timeline.header());
    counter.watch(timeline.waveRowsPlace());
    counter.watch(&timeline.playhead());
    const double viewStart = timeline.model().state().window.viewStart;
    Timecode tc{1, 0, 1, 0};
    QRegion columns;
    // Ninety frames are 3.6 seconds, which keeps the clock between 3601 and 3604.6 and well inside
    // the 30 seconds shown.
    for (int frame = 0; frame < 90; ++frame) {
        tc = tc.next(FrameRate::fps25);
        tick(tc);
        const QPoint origin = at(&timeline.playhead());
        ASSERT_TRUE(timeline.playhead().lineX());
        // Five points wide from one point left of the line, and taller than the window so that
        // only x matters. The strips of earlier frames stay in the sum because the place the line
        // has left must be repainted too.
        columns += QRect(origin.x() + static_cast<int>(*timeline.playhead().lineX()) - 1, -10000, 5, 20000);
    }
    // Had the window paged, a full repaint would be right and the checks below would fail for the
    // wrong reason.
    EXPECT_EQ(timeline.model().state().window.viewStart, viewStart);
    const auto playheadPaints = std::count_if(counter.paints.begin(), counter.paints.end(),
                                              [&](const auto& paint) { return paint.first == &timeline.playhead(); });
    EXPECT_GE(playheadPaints, 45);  // the line moves 0.8 points a frame: most ticks repaint it
    for (const auto& [widget, region] : counter.paints) {
        EXPECT_NE(widget, &timeline.header()) << "the header repainted";
        // Moved to window coordinates, so that paints of different widgets compare with the same
        // strips.
        const QRegion inWindow = region.translated(at(widget));
        EXPECT_TRUE((inWindow - columns).isEmpty()) << widget->metaObject()->className();
        // The sum of strips grows over the run, so this also limits a single paint: one wide
        // repaint late in the run would otherwise pass.
        EXPECT_LE(region.boundingRect().width(), 8);
    }
}

TEST_F(TimelineInAWindow, FollowingPagesTheWindowWhileAutomationPlays) {
    loadShow();
    FaderTimelineView& timeline = opened();
    timeline.model().state().window.viewStart = 3600;
    timeline.model().state().window.span = 30;
    timeline.model().touched(Change::window);
    tick({1, 0, 27, 0});
    controller->faderAutomation().setFaderMode(FaderMode::on);
    testkit::drainEvents();
    tick({1, 0, 27, 1});
    // The window pages so that the clock stands a tenth of the span from the left: 0.1 * 30 = 3
    // seconds before 3627.04.
    EXPECT_NEAR(timeline.model().state().window.viewStart, 3627.04 - 3, 1e-9);
    tick({1, 0, 40, 0}, LockState::flywheel);
    // The new window runs from 3624.04 to 3654.04, so 3640 is inside it and nothing moves.
    EXPECT_NEAR(timeline.model().state().window.viewStart, 3624.04, 1e-9);
    // While a drag runs the window holds still, although 3720 is far outside it. Paging would move
    // the content under the pointer.
    timeline.model().state().drag.kind = RubberDrag{};
    tick({1, 2, 0, 0});
    EXPECT_NEAR(timeline.model().state().window.viewStart, 3624.04, 1e-9);
    timeline.model().state().drag.kind.reset();
    // With automation off the clock no longer pages the window, even at 3780. The drag was cleared
    // first so that it cannot be the reason.
    controller->faderAutomation().setFaderMode(FaderMode::off);
    testkit::drainEvents();
    tick({1, 3, 0, 0});
    EXPECT_NEAR(timeline.model().state().window.viewStart, 3624.04, 1e-9);
}

TEST_F(TimelineInAWindow, TheWidthHandleDragsWithinItsLimitsAndADoubleClickGivesTheNormalWidth) {
    loadShow();
    FaderTimelineView& timeline = opened();
    QWidget* handle = nullptr;
    for (QWidget* child : timeline.header().findChildren<QWidget*>()) {
        // The header offers no accessor for the handle, so it is recognised by its width and its
        // cursor.
        if (child->width() == 7 && child->cursor().shape() == Qt::SizeHorCursor) handle = child;
    }
    ASSERT_NE(handle, nullptr);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 30));
    // From the normal 200 points, 80 to the right give 280. The next move would give 600 and is
    // held at 400.
    QTest::mouseMove(handle, QPoint(3 + 80, 30));
    EXPECT_EQ(store.number("faderLabelWidth"), 280.0);
    QTest::mouseMove(handle, QPoint(3 + 400, 30));
    EXPECT_EQ(store.number("faderLabelWidth"), 400.0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(3 + 400, 30));
    EXPECT_FALSE(timeline.model().state().lanes.labelWidthDrag);
    // The store changes during the drag, but the column takes its new width when the layout runs.
    testkit::drainEvents();
    EXPECT_EQ(timeline.namesPlace()->width(), 400);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(3, 30));
    EXPECT_EQ(store.number("faderLabelWidth"), 200.0);
}

TEST_F(TimelineInAWindow, ARulerClickPlacesTheCursorOnAFrameAndADragPansWithoutFollowing) {
    loadShow();
    FaderTimelineView& timeline = opened();
    TimelineRuler& ruler = timeline.header().ruler();
    timeline.model().state().window.viewStart = 3600;
    timeline.model().touched(Change::window);
    // Seconds per point, read from the state because the span is left at its default.
    const double perPoint = timeline.model().state().window.span / timeline.model().state().window.width;
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(timeline.model().state().cursor.editCursor);
    // The click's time is rounded to the nearest frame, a multiple of 1/25 second.
    EXPECT_NEAR(*timeline.model().state().cursor.editCursor, std::round((3600 + 100 * perPoint) * 25) / 25, 1e-9);

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(300, 10));
    QTest::mouseMove(&ruler, QPoint(305, 10));
    // Five points are too few to pan, yet following is already off.
    EXPECT_EQ(timeline.model().state().window.viewStart, 3600);
    EXPECT_FALSE(timeline.model().state().tools.follow);
    QTest::mouseMove(&ruler, QPoint(340, 10));
    // Dragging right shows earlier time. The distance counts from the press at 300, so it is 40
    // points and not the 35 since the last move.
    EXPECT_NEAR(timeline.model().state().window.viewStart, 3600 - 40 * perPoint, 1e-9);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(340, 10));
    EXPECT_FALSE(timeline.model().state().drag.kind);
}

TEST_F(TimelineInAWindow, HiddenChannelsAreCountedAndEachShowIsOneUndoStep) {
    loadShow();
    // A copy of the current setup, so that the mute row and the markers of the show survive the
    // change.
    FaderSetup setup = controller->automationState().faderSetup;
    setup.hidden = {channel(0), channel(4), channel(7)};
    controller->faderAutomation().setFaderSetup(setup);
    FaderTimelineView& timeline = opened();
    ASSERT_TRUE(timeline.hiddenBar().isVisible());
    EXPECT_EQ(timeline.hiddenBar().countButton().text(), QStringLiteral("3 hidden channels · Show"));
    timeline.hiddenBar().openList();
    ASSERT_NE(timeline.hiddenBar().list(), nullptr);
    EXPECT_TRUE(timeline.model().state().popovers.hiddenOpen);
    QStringList counts;
    for (QLabel* label : timeline.hiddenBar().list()->findChildren<QLabel*>()) counts << label->text();
    // Channels 0 and 4 have two points and one, and channel 7 has none. It is hidden and counted
    // all the same, and the singular has its own text.
    EXPECT_TRUE(counts.contains(QStringLiteral("2 points")));
    EXPECT_TRUE(counts.contains(QStringLiteral("1 point")));
    EXPECT_TRUE(counts.contains(QStringLiteral("0 points")));
    testkit::grabbed(*timeline.hiddenBar().list()).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-hidden-en.png"));

    // The undo step records the state before the change, so it must come before the channel is
    // shown again.
    timeline.model().pushUndo();
    controller->faderAutomation().unhideTracks({channel(7)});
    testkit::drainEvents();
    EXPECT_EQ(timeline.hiddenBar().countButton().text(), QStringLiteral("2 hidden channels · Show"));
    // Showing one channel leaves the list open for the next.
    ASSERT_NE(timeline.hiddenBar().list(), nullptr);
    timeline.model().undo();
    testkit::drainEvents();
    EXPECT_EQ(controller->automationState().faderSetup.hidden.size(), 3u);
}

TEST_F(TimelineInAWindow, AddingALaneFromThePickerSelectsItAndLeavesTheDrawToolAlone) {
    FaderTimelineView& timeline = opened();
    timeline.hint().addFaderButton().openPicker();
    EXPECT_TRUE(timeline.model().state().popovers.addOpenBottom);
    ASSERT_NE(timeline.hint().addFaderButton().picker(), nullptr);
    // Calls the model in place of a click in the picker, then closes the popover by hand.
    timeline.model().addLane(channel(3));
    timeline.hint().addFaderButton().popover().close();
    testkit::drainEvents();
    EXPECT_FALSE(timeline.model().state().popovers.addOpenBottom);
    EXPECT_EQ(controller->automationState().faderSetup.rows, std::vector<FaderTrack>{channel(3)});
    EXPECT_EQ(timeline.model().state().selection.selectedLanes, std::unordered_set<FaderTrack>{channel(3)});
    EXPECT_EQ(timeline.model().state().selection.laneCursor, channel(3));
    EXPECT_FALSE(timeline.model().state().tools.drawMode);
    EXPECT_TRUE(timeline.showsLanes());
    // Adding a lane leaves no undo step behind.
    EXPECT_TRUE(controller->timelineState().timelineUndo.empty());
    timeline.addFaderButton().openPicker();
    ASSERT_NE(timeline.addFaderButton().picker(), nullptr);
    const std::vector<FaderTrack> offered = timeline.addFaderButton().picker()->entries();
    EXPECT_FALSE(offered.empty());
    // A lane that is already on the timeline is not offered a second time.
    EXPECT_EQ(std::find(offered.begin(), offered.end(), channel(3)), offered.end());
}

TEST_F(TimelineInAWindow, TheAllRowsButtonsFollowTheRowsAndTheirFoldedSends) {
    loadShow();
    FaderTimelineView& timeline = opened();
    EXPECT_TRUE(timeline.header().readAll().isOn());
    // One row of the three without read is enough to turn the button for all rows off. The next
    // click turns read on everywhere, and the one after that turns it off for all three.
    controller->faderAutomation().setRead({channel(2)}, false);
    testkit::drainEvents();
    EXPECT_FALSE(timeline.header().readAll().isOn());
    timeline.header().readAll().click();
    testkit::drainEvents();
    EXPECT_TRUE(controller->automationState().faderSetup.noRead.empty());
    timeline.header().readAll().click();
    testkit::drainEvents();
    EXPECT_EQ(controller->automationState().faderSetup.noRead.size(), 3u);
    timeline.header().writeAll().click();
    testkit::drainEvents();
    // Besides the rows, the button sets a flag of its own in the setup, and the button shows as
    // on.
    EXPECT_TRUE(controller->automationState().faderSetup.writeNew);
    EXPECT_TRUE(timeline.header().writeAll().isOn());
    timeline.header().writeAll().click();
    testkit::drainEvents();
    EXPECT_TRUE(controller->automationState().faderSetup.write.empty());
}

TEST_F(TimelineInAWindow, TheHeightButtonsStepTheSelectedLanesOrTheDefault) {
    loadShow();
    FaderTimelineView& timeline = opened();
    timeline.header().taller().click();
    EXPECT_EQ(store.number("faderLaneHeight"), 96.0);
    // Without a selection the default height steps from 64 to 96. The lane with the mute row adds
    // half of that, 48, so the total is 336.
    EXPECT_EQ(timeline.lanesPlace()->height(), 96 + 96 + 48 + 96);
    timeline.model().state().selection.selectedLanes = {channel(0)};
    timeline.model().touched(Change::selection);
    EXPECT_EQ(timeline.header().heightControl()->toolTip(), QStringLiteral("Height of the selected rows: + taller, − lower."));
    timeline.header().lower().click();
    // With a lane selected the step applies to it alone: from 96 down to 64, stored as that lane's
    // own height and not as the default.
    EXPECT_EQ(store.text("faderLaneHeights"), "0/0:64");
}

TEST_F(TimelineInAWindow, TheMarkersButtonAddsAMarkerAtTheCursorAndOpensItsName) {
    loadShow();
    FaderTimelineView& timeline = opened();
    // Second 7200 is timecode 2:00:00:00, an hour away from the show, so the marker's place has to
    // be brought into view.
    timeline.model().setEditCursor(7200);
    timeline.header().addMarker().click();
    const std::vector<TimeMarker>& markers = controller->automationState().faderSetup.markers;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers.back().tc, (Timecode{2, 0, 0, 0}));
    EXPECT_EQ(timeline.model().state().markers.renaming, markers.back().id);
    EXPECT_EQ(timeline.model().state().markers.renameText, "Marker 3");
    EXPECT_FALSE(timeline.model().state().tools.follow);
    // The window moves so that the marker stands a tenth of the span from the left. Following went
    // off above, so the clock does not pull the window back.
    EXPECT_DOUBLE_EQ(timeline.model().state().window.viewStart, 7200 - 0.1 * timeline.model().state().window.span);
}

TEST_F(TimelineInAWindow, PicturesOfTheTimelineInBothLanguages) {
    loadShow();
    for (bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        FaderTimelineView& timeline = opened({1100, 520});
        // Keeps the window where it is, so that the cursor at 3605 and the playhead at 3610 both
        // stand in the picture.
        timeline.model().state().tools.follow = false;
        timeline.model().setEditCursor(3605);
        tick({1, 0, 10, 0});
        FaderSetup setup = controller->automationState().faderSetup;
        // Hides a channel that has no points, so the picture gains the bar of hidden channels
        // without losing a lane.
        setup.hidden = {channel(9)};
        controller->faderAutomation().setFaderSetup(setup);
        testkit::drainEvents();
        EXPECT_EQ(timeline.header().findChildren<QLabel*>().front()->text(),
                  estonian ? QStringLiteral("Stseenid") : QStringLiteral("Scenes"));
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-%1.png").arg(language(estonian)));
        host.reset();
    }
}

}  // namespace
}  // namespace tickwell
