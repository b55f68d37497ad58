/*
 * Sends wheel and key events to a real window and checks which of them reach the timeline inside
 * it. The events go to the window and not to the timeline, so they pass the same monitors and
 * focus rules as the user's input. Each test calls make() first, which lays the window out and
 * then sets a known range of time. The lanes' operations are recorded by the base fixture, which
 * is how the add ghost is observed.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "TimelineCommandTesting.hpp"

namespace tickwell {
namespace {

using testkit::ch1;
using testkit::pointAt;

// The timeline in a window under a text field and a button, showing 100 ... 130 s.
struct TimelineEventsInAWindow : testkit::TimelineTest {
    QWidget* content = new QWidget;
    QLineEdit* field = new QLineEdit;
    QPushButton* button = new QPushButton("x");
    std::unique_ptr<testkit::Host> host;

    void make() {
        made();
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(field);
        layout->addWidget(button);
        // The layout's parent widget takes the view over, so the base fixture's pointer is null
        // from here on. That is why timeline(), state() and events() are defined anew below.
        layout->addWidget(view.release(), 1);
        host = std::make_unique<testkit::Host>(content);
        // A fatal failure in a helper leaves just this helper, not the test that called it.
        ASSERT_TRUE(host->open({1000, 600}));
        testkit::drainEvents();
        state().window.viewStart = 100;
        state().window.span = 30;
        // Switched on so that a test can see a pan switch it off.
        state().tools.follow = true;
    }
    FaderTimelineView& timeline() { return *content->findChild<FaderTimelineView*>(); }
    TimelineViewState& state() { return timeline().model().state(); }
    TimelineEvents& events() { return timeline().commands().events(); }
    // A point of the lanes in window coordinates, `fraction` of the way across.
    QPointF inLanes(double fraction) {
        const ViewRect frame = state().frameInWindow;
        const double left = frame.x + timeline().model().namesWidth() + 1;
        // Twenty points above the bottom edge, so the place is in the lanes' frame whatever stands
        // at its top.
        return {left + fraction * state().window.width, frame.y + frame.height - 20};
    }
    // Pixel deltas act as a precise scroll and angle deltas as a notched wheel, where Qt counts
    // 120 for one notch.
    void wheel(QPointF at, QPoint pixels, QPoint angle = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, host->mapToGlobal(at.toPoint()), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(host->windowHandle(), &event);
    }
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent event(type, code, modifiers, text);
        QCoreApplication::sendEvent(host->windowHandle(), &event);
    }
};

TEST_F(TimelineEventsInAWindow, MonitorsLiveWhileTheTimelineIsShown) {
    make();
    EXPECT_TRUE(events().monitorsInstalled());
    timeline().hide();
    EXPECT_FALSE(events().monitorsInstalled());
    // Showing it twice must leave the monitors in the same state as showing it once.
    timeline().show();
    timeline().show();
    EXPECT_TRUE(events().monitorsInstalled());
}

TEST_F(TimelineEventsInAWindow, SidewaysScrollsPanOnceAndOnlyOverTheLanes) {
    make();
    // The pan below uses the full width, so a window that was not laid out would make the check
    // meaningless.
    ASSERT_GT(state().window.width, 100);
    // A scroll by the full width moves the view by one span, from 100 to 130. Were the event
    // handled twice, the start would be 160.
    wheel(inLanes(0.5), {-static_cast<int>(state().window.width), 0});
    EXPECT_NEAR(state().window.viewStart, 130, 0.01);
    EXPECT_FALSE(state().tools.follow);
    wheel(inLanes(0.5), {0, 20});  // mostly vertical: the lanes scroll
    EXPECT_NEAR(state().window.viewStart, 130, 0.01);
    const ViewRect frame = state().frameInWindow;
    wheel({frame.x + 20, frame.y + frame.height - 20}, {-200, 0});  // over the names
    EXPECT_NEAR(state().window.viewStart, 130, 0.01);
    timeline().hide();
    wheel(inLanes(0.5), {-200, 0});
    EXPECT_NEAR(state().window.viewStart, 130, 0.01);
}

TEST_F(TimelineEventsInAWindow, CtrlWheelZoomsAroundTheTimeUnderThePointer) {
    make();
    const double under = 100 + 0.25 * 30;
    // One notch counts as eight points, so the span grows by 1.01 to the power 8, about 8 percent.
    wheel(inLanes(0.25), {}, {0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(state().window.span, 30 * std::pow(1.01, 8), 1e-6);
    EXPECT_NEAR(state().window.viewStart + 0.25 * state().window.span, under, 0.05);
    // Far more steps than needed, so the span has to stop at its lower limit of 1 s.
    for (int i = 0; i < 300; ++i) wheel(inLanes(0.25), {}, {0, -1200}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(state().window.span, 1);
}

TEST_F(TimelineEventsInAWindow, LettersReachTheTimelineOnlyWhenNothingElseTakesThem) {
    make();
    // While a text field has the focus the letter is typed there, and the span must not change.
    field->setFocus();
    key(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    EXPECT_EQ(field->text(), "g");
    EXPECT_DOUBLE_EQ(state().window.span, 30);

    button->setFocus();
    // Alt keeps the letter from the timeline, while Shift lets it through: G then widens the span
    // by 1.5, from 30 to 45.
    key(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_DOUBLE_EQ(state().window.span, 30);
    key(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier, "G");
    EXPECT_DOUBLE_EQ(state().window.span, 45);
    key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_DOUBLE_EQ(state().window.span, 45);

    timeline().setFocus();  // the timeline's own key handler takes it, once per press
    ASSERT_TRUE(state().focused);
    key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    // One press takes 45 * 2 / 3 = 30. If both the window's monitor and the key handler took it,
    // the span would be 20.
    EXPECT_DOUBLE_EQ(state().window.span, 30);
}

TEST_F(TimelineEventsInAWindow, CtrlDownAndUpReachTheAddGhost) {
    make();
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    // Ctrl is still held while Shift goes down, so the ghost hears true again: what counts is the
    // modifier state, not which key moved.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ghosts, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tickwell
