#pragma once

#include <QPoint>
#include <chrono>
#include <vector>

#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

// What the lanes ask of the frame that places them; everything else they read and change goes
// through the timeline's model. The timeline's frame implements it; a test gives its own clock.
// Main thread.
class LanesFrame {
public:
    enum class Cursor { arrow, resizeLeftRight, resizeUpDown };

    // The pointer's shape over the lanes.
    virtual void setLanesCursor(Cursor cursor) = 0;
    // Two clicks on the lanes within the interval, by this clock, make a double click.
    virtual TimelineClock::time_point now() const = 0;
    virtual std::chrono::milliseconds doubleClickInterval() const = 0;
    // A secondary click: the spans under the click's own place, for the context menu.
    virtual void showLanesMenu(const QPoint& global, std::vector<HoverTarget> targets) = 0;

protected:
    ~LanesFrame() = default;
};

}  // namespace tickwell
