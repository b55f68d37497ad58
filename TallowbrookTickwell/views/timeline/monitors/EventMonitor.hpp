#pragma once

#include <QEvent>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWindow;

namespace tickwell {

// One application-wide event filter that sees the events of the given types as they reach a
// window, before any widget in it: the timeline's stand-in for a local event monitor. The handler
// answers true to consume the event, false to let it go on as if there were no monitor. Installing
// again replaces the filter, so a view that appears twice never leaves a second one behind;
// destroying the monitor removes its filter. Main thread only.
class EventMonitor {
public:
    // The window the event reached, and the event.
    using Handler = std::function<bool(QWindow& window, QEvent& event)>;

    EventMonitor() = default;
    ~EventMonitor();
    EventMonitor(const EventMonitor&) = delete;
    EventMonitor& operator=(const EventMonitor&) = delete;

    // Nothing is installed while there is no application object.
    void install(std::vector<QEvent::Type> types, Handler handler);
    void remove();
    bool installed() const { return filter_ != nullptr; }

private:
    std::unique_ptr<QObject> filter_;  // the installed filter: the monitor's token
};

}  // namespace tickwell
