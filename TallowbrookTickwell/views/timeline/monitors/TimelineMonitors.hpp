#pragma once

#include <functional>

#include "views/timeline/monitors/EventMonitor.hpp"
#include "views/timeline/monitors/ScrollZoom.hpp"

class QKeyEvent;
class QWidget;

namespace tickwell {

// The fader timeline's three event monitors, installed while it is shown: wheel turns and pinches
// anywhere in its window (to pan and zoom over the lanes), key presses (the letter commands while
// the timeline has no focus) and the Ctrl key going down and up (the add ghost). Each handler
// answers whether it consumed the event; the Ctrl handler never does. Installing replaces what
// was installed; destroying removes all three. Main thread.
class TimelineMonitors {
public:
    struct Handlers {
        std::function<bool(const ScrollZoom::Event& event)> scrollOrMagnify;
        std::function<bool(const QKeyEvent& event)> letterKeyDown;
        std::function<void(bool ctrlDown)> flagsChanged;
    };

    // Events reach the handlers only when they come to `window`'s window.
    void install(const QWidget& window, Handlers handlers);
    void remove();
    bool installed() const;

    // A wheel or pinch event read for the scroll rule; none for other events.
    static std::optional<ScrollZoom::Event> scrollEvent(const QEvent& event);
    // Whether Ctrl is down after a key event of a modifier key; none for other keys.
    static std::optional<bool> ctrlDownAfter(const QKeyEvent& event);

private:
    EventMonitor monitor_;
    EventMonitor keyMonitor_;
    EventMonitor flagsMonitor_;
};

}  // namespace tickwell
