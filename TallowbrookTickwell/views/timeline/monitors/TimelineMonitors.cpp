/*
 * Turns Qt wheel, pinch and key events into calls of three handlers. Each of the three monitors
 * asks for its own event types; the first two serve only the window that holds the given widget,
 * while the Ctrl monitor does not look at the window. The static readers scrollEvent and
 * ctrlDownAfter translate the events and yield nothing for those that do not concern them, in
 * which case no handler runs and the answer is false.
 */
#include "views/timeline/monitors/TimelineMonitors.hpp"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace tickwell {

namespace {

// Wheel notches are reported in eighths of a degree, 15 degrees each.
constexpr double angleUnitsPerNotch = 120;

}  // namespace

std::optional<ScrollZoom::Event> TimelineMonitors::scrollEvent(const QEvent& event) {
    if (event.type() == QEvent::NativeGesture) {
        const auto& gesture = static_cast<const QNativeGestureEvent&>(event);
        // Other native gestures, such as rotating, are left alone.
        if (gesture.gestureType() != Qt::ZoomNativeGesture) return std::nullopt;
        return ScrollZoom::Event{.kind = ScrollZoom::Event::Kind::magnify,
                                 .x = gesture.position().x(),
                                 .y = gesture.position().y(),
                                 .deltaX = 0,
                                 .deltaY = 0,
                                 .precise = true,
                                 .command = false,
                                 .magnification = gesture.value()};
    }
    if (event.type() != QEvent::Wheel) return std::nullopt;
    const auto& wheel = static_cast<const QWheelEvent&>(event);
    // A wheel event with a pixel delta is taken as precise and passed on in pixels. Without one
    // the angle is turned into notches, so an angleDelta of 240 becomes 2.
    const bool precise = !wheel.pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(wheel.pixelDelta()) : QPointF(wheel.angleDelta()) / angleUnitsPerNotch;
    return ScrollZoom::Event{.kind = ScrollZoom::Event::Kind::scroll,
                             .x = wheel.position().x(),
                             .y = wheel.position().y(),
                             .deltaX = delta.x(),
                             .deltaY = delta.y(),
                             .precise = precise,
                             .command = wheel.modifiers().testFlag(Qt::ControlModifier),
                             .magnification = 0};
}

std::optional<bool> TimelineMonitors::ctrlDownAfter(const QKeyEvent& event) {
    switch (event.key()) {
    // For Ctrl itself the event type decides, so the answer does not rest on whether the modifiers
    // already count the key. For the other modifier keys the flag is read.
    case Qt::Key_Control: return event.type() == QEvent::KeyPress;
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return event.modifiers().testFlag(Qt::ControlModifier);
    default: return std::nullopt;
    }
}

void TimelineMonitors::install(const QWidget& window, Handlers handlers) {
    // The window of the timeline, looked up at each event: it exists only once shown.
    const auto ours = [widget = QPointer<const QWidget>(&window)](const QWindow& reached) {
        // The QPointer turns null when the widget is destroyed, so later events are declined
        // instead of reaching a dead widget. Before the native window exists windowHandle is null
        // and matches no window.
        return widget && widget->window()->windowHandle() == &reached;
    };
    monitor_.install({QEvent::Wheel, QEvent::NativeGesture},
                     [ours, handle = handlers.scrollOrMagnify](QWindow& reached, QEvent& event) {
                         if (!ours(reached) || !handle) return false;
                         const std::optional<ScrollZoom::Event> scroll = scrollEvent(event);
                         return scroll && handle(*scroll);
                     });
    keyMonitor_.install({QEvent::KeyPress}, [ours, handle = handlers.letterKeyDown](QWindow& reached, QEvent& event) {
        // The cast holds because this monitor asks for key presses alone.
        return ours(reached) && handle && handle(static_cast<const QKeyEvent&>(event));
    });
    // The window is ignored, so a Ctrl change reported for another window still reaches the
    // handler and the Ctrl state does not stick.
    flagsMonitor_.install({QEvent::KeyPress, QEvent::KeyRelease},
                          [handle = handlers.flagsChanged](QWindow&, QEvent& event) {
                              const std::optional<bool> down = ctrlDownAfter(static_cast<const QKeyEvent&>(event));
                              if (down && handle) handle(*down);
                              return false;
                          });
}

void TimelineMonitors::remove() {
    monitor_.remove();
    keyMonitor_.remove();
    flagsMonitor_.remove();
}

bool TimelineMonitors::installed() const {
    return monitor_.installed() && keyMonitor_.installed() && flagsMonitor_.installed();
}

}  // namespace tickwell
