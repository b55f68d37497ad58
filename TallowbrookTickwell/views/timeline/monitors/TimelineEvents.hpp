#pragma once

#include <QObject>
#include <cstdint>

#include "views/timeline/monitors/ScrollZoom.hpp"
#include "views/timeline/monitors/TimelineMonitors.hpp"

class QKeyEvent;
class QWidget;

namespace tickwell {

struct TimelineContext;
class TimelineKeys;

// What the fader timeline does as it appears and disappears, through its event monitors, and
// when another show is loaded. The monitors exist only while the view is shown: appearing
// installs them anew (never a second set), disappearing or destruction removes them. Main thread.
class TimelineEvents : public QObject {
    Q_OBJECT

public:
    // Follows the Controller for new shows for as long as this object lives.
    TimelineEvents(TimelineContext& context, TimelineKeys& keys, QObject* parent = nullptr);

    // The first appearance places the view once (fitted to the points, else 5 s before the
    // engine's time); every appearance installs the monitors for `shownIn`'s window and gives
    // automated strips rows.
    void setUpOnAppear(const QWidget& shownIn);
    void removeEventMonitors();
    bool monitorsInstalled() const { return monitors_.installed(); }

    // The monitors' handlers; true consumes the event.
    bool scrollOrMagnify(const ScrollZoom::Event& event);
    bool letterKeyDown(const QKeyEvent& event);
    void flagsChanged(bool ctrlDown);

    // Another show: the window fits its points, its automated strips get rows, and the point and
    // lane selections are emptied.
    void showGenerationChanged();

    // Seconds before the engine's time that the first placement shows.
    static constexpr double leadIn = 5;

private:
    TimelineContext& context_;
    TimelineKeys& keys_;
    TimelineMonitors monitors_;
    std::int64_t showGeneration_ = 0;
};

}  // namespace tickwell
