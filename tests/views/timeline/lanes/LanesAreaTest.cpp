/*
 * Drives a real `LanesArea` widget with mouse events and checks what reaches its lanes, its
 * overlays and the Controller. Events go in through `mouse`, change the shared view state or the
 * automation, and come back as new canvases for the `LaneView` children or as new overlays. Render
 * counts show which lanes were painted again. Paints arrive through the event loop, so tests drain
 * it before they compare counts.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include <memory>

#include "LanesFrameTesting.hpp"
#include "TimelineTesting.hpp"
#include "WindowTesting.hpp"
#include "faders/FaderPoints.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/lanes/LaneView.hpp"
#include "views/timeline/lanes/LanesArea.hpp"

namespace tickwell {
namespace {

// The lanes area offscreen over a Controller with channel 1 (with a mute row) and channel 2, at
// 10 pt a second from 0 s.
struct LanesAreaTest : testkit::WindowTest {
    Controller& c = made(true);
    TimelineModel model{c};
    TimelineViewState& state = model.state();
    ModifierKeys keys;
    // Reads `keys` anew whenever it is asked, so `keys` has to outlive it and is declared before
    // it.
    ModifierSource modifiers{[this] { return keys; }};
    testkit::TestLanesFrame frame;
    int touches = 0;
    std::unique_ptr<LanesArea> owned;
    LanesArea* area = nullptr;
    // Declared after the model, modifiers and frame the area is built with, so that it is
    // destroyed before them and the widget never outlives what it refers to.
    std::unique_ptr<testkit::Host> host;
    const FaderTrack ch1 = testkit::channel(1);
    const FaderTrack ch2 = testkit::channel(2);

    LanesAreaTest() {
        // The language flag is shared by the whole process. It is set here and again in the
        // destructor, so a test that switches to Estonian doesn't affect the next one.
        LanguageFlag::shared().switchTo(false, false);
        state.window.viewStart = 0;
        state.window.span = 40;
        state.window.width = 400;
        FaderSetup setup;
        setup.rows = {ch1, ch2};
        setup.muteRows = {ch1};
        c.faderAutomation().setFaderSetup(setup);
        c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), FaderPoints::tc(10, 25), ch2, 0),
                          FaderPoint(UUID::random(), FaderPoints::tc(30, 25), ch2, -10)});
        QObject::connect(&model, &TimelineViewModel::changed, [this] { ++touches; });
        area = new LanesArea(model, modifiers, frame);
        host = std::make_unique<testkit::Host>(area);
        EXPECT_TRUE(host->open(QSize(400, 200)));
        // Lets the first paints finish, so that render counts taken at the start of a test don't
        // grow from them later.
        testkit::drainEvents();
    }
    ~LanesAreaTest() override { LanguageFlag::shared().switchTo(false, false); }

    // Follows Qt's convention: a move has no causing button, and `buttons` is the state after the
    // event, hence NoButton on a release. sendEvent delivers at once, so state can be checked
    // right after the call.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, area->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
    std::vector<int> renders() const {
        std::vector<int> counts;
        for (const LaneView* view : area->laneViews()) counts.push_back(view->renders());
        return counts;
    }
};

// The position in the area is carried by the widget's y alone; a top other than 0 in the canvas
// would shift the lane twice. Points are split by track: two for channel 2, none for channel 1.
TEST_F(LanesAreaTest, EachLaneGetsItsOwnValueWithItsTopAtZero) {
    const std::vector<const LaneView*> views = area->laneViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->canvas().lay.top, 0);
    EXPECT_EQ(views[1]->canvas().lay.top, 0);
    EXPECT_EQ(views[1]->canvas().lay.track, ch2);
    EXPECT_EQ(views[1]->y(), static_cast<int>(area->lay()[1].top));
    EXPECT_GT(views[0]->canvas().lay.strip, 0);
    EXPECT_EQ(views[1]->canvas().pts->size(), 2u);
    EXPECT_TRUE(views[0]->canvas().pts->empty());
}

TEST_F(LanesAreaTest, HoverMovesTheOverlaysAndRepaintsNoLane) {
    const std::vector<int> before = renders();
    // Channel 2 has no mute strip, so its travel is 50 pt from 7 below the top. 0 dB is position
    // 0.8, which puts the point 17 pt below the top.
    const double y = area->lay()[1].top + 7 + 50 * (1 - 0.8);  // on the first point of channel 2
    mouse(QEvent::MouseMove, QPointF(100, y), Qt::NoButton);
    mouse(QEvent::MouseMove, QPointF(250, y + 20), Qt::NoButton);
    // The pointer went onto the point, away and back to 1 pt beside it, so the dot is set again
    // while no lane has been painted.
    mouse(QEvent::MouseMove, QPointF(101, y), Qt::NoButton);
    testkit::drainEvents();
    EXPECT_TRUE(state.hover.dot);
    ASSERT_TRUE(area->overlays().dot);
    EXPECT_EQ(renders(), before);
}

TEST_F(LanesAreaTest, ALanguageSwitchPaintsTheLanesAgain) {
    const std::vector<int> before = renders();
    c.setEstonian(true);
    testkit::drainEvents();
    EXPECT_TRUE(area->laneViews()[0]->canvas().estonian);
    const std::vector<int> after = renders();
    ASSERT_EQ(after.size(), before.size());
    // Both lanes must be painted again, including the one without points.
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i], before[i]) << "lane " << i;
}

TEST_F(LanesAreaTest, APressAndDragThroughTheWidgetMovesAPointAndTellsEveryPiece) {
    const double top = area->lay()[1].top;
    const QPointF point(100, top + 7 + 50 * (1 - 0.8));
    mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
    // 20 pt at 10 pt a second is 2 s, which takes the point from 10 to 12 s. It is still before
    // the one at 30 s and stays at the front of the list.
    mouse(QEvent::MouseMove, point + QPointF(20, 0), Qt::LeftButton);
    ASSERT_TRUE(state.hover.readout);
    ASSERT_TRUE(area->overlays().readout);
    mouse(QEvent::MouseButtonRelease, point + QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(c.automationState().faderPoints.front().tc, FaderPoints::tc(12, 25));
    EXPECT_FALSE(state.drag.kind);
    // A lower bound, since counting began while the fixture was being built.
    EXPECT_GE(touches, 3);
}

TEST_F(LanesAreaTest, AMutePaintReachesOnlyTheDraggedLane) {
    // 5 pt above the bottom of the first lane, which is inside its mute strip.
    const double strip = area->lay()[0].top + area->lay()[0].h - 5;
    mouse(QEvent::MouseButtonPress, QPointF(100, strip), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPointF(200, strip), Qt::LeftButton);
    // No events are drained here: the paint has to be in the dragged lane's canvas as soon as the
    // move returns.
    EXPECT_TRUE(area->laneViews()[0]->canvas().paint);
    EXPECT_FALSE(area->laneViews()[1]->canvas().paint);
    mouse(QEvent::MouseButtonRelease, QPointF(200, strip), Qt::NoButton);
    EXPECT_FALSE(area->laneViews()[0]->canvas().paint);
    // The finished paint becomes two cues, one where the mute starts and one where it ends.
    EXPECT_EQ(c.automationState().muteCues.size(), 2u);
}

TEST_F(LanesAreaTest, TheLanesShowWhatTheyHold) {
    testkit::drainEvents();
    const QImage image = testkit::grabbed(*area);
    // Saved for looking at; the result of the save is not checked.
    image.save(QString::fromStdString((std::filesystem::path(TICKWELL_PICTURE_DIR) / "timeline-lanes-en.png").string()));
    const double top = area->lay()[1].top;
    // The first point of channel 2: a dot at 10 s on the 0 dB level.
    EXPECT_LT(testkit::distance(image.pixelColor(100, static_cast<int>(top + 7 + 50 * 0.2)), Palette::green), 110);
    // Compares a patch left of the first point and below the 0 dB level with its own corner pixel,
    // so the check needs no fixed background colour.
    EXPECT_FALSE(testkit::drawsIn(image, QRect(20, static_cast<int>(top + 30), 40, 10), image.pixelColor(20, static_cast<int>(top + 30))));
}

}  // namespace
}  // namespace tickwell

namespace tickwell {
namespace {

// The whole timeline frame with its lanes area in place.
TEST_F(LanesAreaTest, TheTimelineFramePlacesTheLanesArea) {
    auto* frame = new FaderTimelineView(c);
    testkit::Host window(frame);  // owns the frame
    ASSERT_TRUE(window.open(QSize(900, 420)));
    testkit::drainEvents();
    // The frame is built from the Controller alone, so this area is a different one from the
    // fixture's, though it shows the same two rows.
    const LanesArea* lanes = frame->findChild<LanesArea*>();
    ASSERT_NE(lanes, nullptr);
    EXPECT_EQ(lanes->lay().size(), 2u);
    EXPECT_GT(lanes->width(), 300);
    testkit::grabbed(window).save(
        QString::fromStdString((std::filesystem::path(TICKWELL_PICTURE_DIR) / "timeline-frame-lanes-en.png").string()));
}

}  // namespace
}  // namespace tickwell
