#pragma once

#include "views/timeline/monitors/ScrollZoom.hpp"
#include "views/timeline/monitors/TimelineMonitors.hpp"

class QKeyEvent;
class QWidget;

namespace tickwell {

struct TimelineContext;
class TimelineKeys;

// The fader timeline's event monitors and what they do: wheel turns and pinches over the lanes
// pan and zoom the window, the command letters reach the timeline while another widget has the
// focus, and the Ctrl key shows the add ghost. The monitors exist only while the timeline is
// shown: showing installs them anew (never a second set), hiding or destruction removes them.
// Main thread.
class TimelineEvents {
public:
    TimelineEvents(TimelineContext& context, TimelineKeys& keys);

    // For the window of `shownIn`.
    void installMonitors(const QWidget& shownIn);
    void removeMonitors();
    bool monitorsInstalled() const { return monitors_.installed(); }

    // The monitors' handlers; true consumes the event.
    bool scrollOrMagnify(const ScrollZoom::Event& event);
    bool letterKeyDown(const QKeyEvent& event);
    void flagsChanged(bool ctrlDown);

private:
    TimelineContext& context_;
    TimelineKeys& keys_;
    TimelineMonitors monitors_;
};

}  // namespace tickwell
