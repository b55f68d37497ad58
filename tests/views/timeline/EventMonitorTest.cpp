/*
 * Checks that an event monitor sees chosen events of a window before the focused widget does, and
 * can swallow them. The fixture focuses a text field; a test installs a counting handler, presses
 * a key, and then compares the handler's count with the text that reached the field.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include "ViewTesting.hpp"
#include "views/timeline/monitors/EventMonitor.hpp"

namespace tickwell {
namespace {

// A window with a focused text field; key presses go to the window as the platform delivers them.
struct EventMonitorInAWindow : testkit::ViewTest {
    QLineEdit* field = new QLineEdit;
    testkit::Host host{field};
    int seen = 0;

    EventMonitorInAWindow() {
        EXPECT_TRUE(host.open({300, 100}));
        field->setFocus();
    }
    void press(Qt::Key key, const QString& text) {
        // Sent to the native window and not to the field, so the key takes the route through the
        // window where the monitor listens. The call returns after delivery, so the checks can
        // follow at once.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(host.windowHandle(), &down);
    }
    EventMonitor::Handler counting(bool consume) {
        // The handler's result decides: true swallows the event, false lets it go on to the field.
        return [this, consume](QWindow&, QEvent&) {
            ++seen;
            return consume;
        };
    }
};

TEST_F(EventMonitorInAWindow, SeesEachKeyOnceBeforeTheFocusedWidget) {
    EventMonitor monitor;
    monitor.install({QEvent::KeyPress}, counting(false));
    press(Qt::Key_G, "g");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(field->text(), "g");
}

TEST_F(EventMonitorInAWindow, AConsumedEventNeverReachesTheWidget) {
    EventMonitor monitor;
    monitor.install({QEvent::KeyPress}, counting(true));
    press(Qt::Key_G, "g");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(field->text(), "");
}

TEST_F(EventMonitorInAWindow, InstallingAgainLeavesOneMonitor) {
    EventMonitor monitor;
    monitor.install({QEvent::KeyPress}, counting(false));
    // Were the first handler still in place, one press would count twice.
    monitor.install({QEvent::KeyPress}, counting(false));
    press(Qt::Key_H, "h");
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(monitor.installed());
}

TEST_F(EventMonitorInAWindow, RemovedOrDestroyedMonitorsSeeNothing) {
    auto monitor = std::make_unique<EventMonitor>();
    monitor->install({QEvent::KeyPress}, counting(true));
    monitor->remove();
    EXPECT_FALSE(monitor->installed());
    press(Qt::Key_G, "g");
    monitor->install({QEvent::KeyPress}, counting(true));
    // Destroyed while still installed, without a call to remove. The handlers would consume, so
    // "gh" in the field shows that neither ran.
    monitor.reset();
    press(Qt::Key_H, "h");
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(field->text(), "gh");
}

TEST_F(EventMonitorInAWindow, OtherEventTypesPassUnseen) {
    EventMonitor monitor;
    monitor.install({QEvent::Wheel}, counting(true));
    press(Qt::Key_G, "g");
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(field->text(), "g");
}

}  // namespace
}  // namespace tickwell
