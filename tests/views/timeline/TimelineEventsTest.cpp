#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "TimelineCommandTesting.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"
#include "views/timeline/monitors/TimelineEvents.hpp"
#include "views/timeline/monitors/TimelineModes.hpp"

namespace tickwell {
namespace {

using testkit::ch1;
using testkit::pointAt;

// A window whose content stands for the timeline: a text field and a button, with the lane block
// at (0, 40), 800 wide, its lanes 599 points wide from x = 201 on, showing 100 ... 130 s.
struct TimelineEventsInAWindow : testkit::TimelineTest {
    QWidget* content = new QWidget;
    QLineEdit* field = new QLineEdit;
    QPushButton* button = new QPushButton("x");
    std::unique_ptr<testkit::Host> host;
    std::unique_ptr<TimelineKeys> keys;
    std::unique_ptr<TimelineEvents> events;

    TimelineEventsInAWindow() {
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(field);
        layout->addWidget(button);
        host = std::make_unique<testkit::Host>(content);
    }
    void make() {
        made();
        keys = std::make_unique<TimelineKeys>(*context);
        events = std::make_unique<TimelineEvents>(*context, *keys);
        state.frameInWindow = {0, 40, 800, 300};
        state.width = 599;
        state.viewStart = 100;
        state.span = 30;
        state.follow = true;
        ASSERT_TRUE(host->open({800, 400}));
    }
    void wheel(QPointF at, QPoint pixels, QPoint angle = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, host->mapToGlobal(at.toPoint()), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(host->windowHandle(), &event);
    }
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent event(type, code, modifiers, text);
        QCoreApplication::sendEvent(host->windowHandle(), &event);
    }
};

TEST_F(TimelineEventsInAWindow, SideWaysScrollsPanOnceWhileShownAndNotAfterwards) {
    make();
    events->setUpOnAppear(*content);
    events->setUpOnAppear(*content);
    EXPECT_TRUE(events->monitorsInstalled());
    wheel({400, 100}, {-599, 0});
    EXPECT_DOUBLE_EQ(state.viewStart, 130);
    EXPECT_FALSE(state.follow);
    wheel({400, 100}, {0, 20});  // mostly vertical: the lanes scroll
    EXPECT_DOUBLE_EQ(state.viewStart, 130);
    wheel({100, 100}, {-599, 0});  // over the names
    EXPECT_DOUBLE_EQ(state.viewStart, 130);
    events->removeEventMonitors();
    EXPECT_FALSE(events->monitorsInstalled());
    wheel({400, 100}, {-599, 0});
    EXPECT_DOUBLE_EQ(state.viewStart, 130);
}

TEST_F(TimelineEventsInAWindow, CtrlWheelZoomsAroundTheTimeUnderThePointer) {
    make();
    events->setUpOnAppear(*content);
    const double x = 201 + 599.0 / 2;  // 115 s
    wheel({x, 100}, {}, {0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(state.span, 30 * std::pow(1.01, 8), 1e-9);
    EXPECT_NEAR(state.viewStart + (x - 201) * state.span / 599, 115, 1e-9);
    for (int i = 0; i < 2000; ++i) wheel({x, 100}, {}, {0, -1200}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(state.span, 1);
}

TEST_F(TimelineEventsInAWindow, LettersReachTheTimelineOnlyWhenNothingElseTakesThem) {
    make();
    events->setUpOnAppear(*content);
    field->setFocus();
    key(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    EXPECT_EQ(field->text(), "g");
    EXPECT_DOUBLE_EQ(state.span, 30);

    button->setFocus();
    key(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_DOUBLE_EQ(state.span, 30);
    key(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier, "G");
    EXPECT_DOUBLE_EQ(state.span, 45);
    state.focused = true;  // the timeline's own key handler has it
    key(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    EXPECT_DOUBLE_EQ(state.span, 45);
    state.focused = false;
    key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_DOUBLE_EQ(state.span, 45);
}

TEST_F(TimelineEventsInAWindow, CtrlDownAndUpReachTheAddGhost) {
    make();
    events->setUpOnAppear(*content);
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ghosts, (std::vector<bool>{true, false, true}));
}

TEST_F(TimelineEventsInAWindow, TheFirstAppearancePlacesTheViewOnce) {
    make();
    state.viewStart = 3600;
    events->setUpOnAppear(*content);
    EXPECT_DOUBLE_EQ(state.viewStart, 3600);  // no points, no time code
    EXPECT_TRUE(state.fitted);

    state.fitted = false;
    setEngine(LockState::running, Timecode{1, 0, 10, 0});
    events->setUpOnAppear(*content);
    EXPECT_DOUBLE_EQ(state.viewStart, 3605);

    state.viewStart = 0;
    events->setUpOnAppear(*content);  // placed already
    EXPECT_DOUBLE_EQ(state.viewStart, 0);
}

TEST_F(TimelineEventsInAWindow, AnotherShowClearsThePointAndLaneSelections) {
    make();
    state.selectedDots = {UUID::random()};
    state.selectedLanes = {ch1};
    ASSERT_TRUE(controller->newShow());
    testkit::drainEvents();
    EXPECT_TRUE(state.selectedDots.empty());
    EXPECT_TRUE(state.selectedLanes.empty());
}

TEST_F(TimelineEventsInAWindow, ToolsExcludeEachOtherAndFollowPagesToTheCursor) {
    make();
    const FaderPoint p = pointAt(ch1, 1);
    state.selectedDots = {p.id};
    state.hoverDot = p.id;
    TimelineModes::setDrawMode(*context, true);
    EXPECT_EQ(state.selectedDots.size(), 1u);
    EXPECT_EQ(state.hoverDot, std::nullopt);
    TimelineModes::setFreeMode(*context, true);
    EXPECT_FALSE(state.drawMode);
    EXPECT_TRUE(state.selectedDots.empty());
    TimelineModes::setDrawMode(*context, true);
    EXPECT_FALSE(state.freeMode);

    TimelineModes::setFollow(*context, false);
    TimelineModes::setFollow(*context, true);  // no time code, no cursor
    EXPECT_DOUBLE_EQ(state.viewStart, 100);
    TimelineModes::setFollow(*context, false);
    state.editCursor = 200;
    TimelineModes::setFollow(*context, true);
    EXPECT_DOUBLE_EQ(state.viewStart, 197);
}

}  // namespace
}  // namespace tickwell
