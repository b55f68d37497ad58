#pragma once

#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/monitors/TimelineEvents.hpp"

namespace tickwell {

class TimelineModel;

// The fader timeline's keyboard, event monitors and context menus, held by the timeline's frame
// for as long as it lives, over the lanes' own operations the frame implements. Main thread.
class TimelineCommands {
public:
    TimelineCommands(TimelineModel& model, LaneCommands& lanes);
    TimelineCommands(const TimelineCommands&) = delete;
    TimelineCommands& operator=(const TimelineCommands&) = delete;

    // The lanes' operations go to `lanes` from now on (a test records them).
    void setLanes(LaneCommands& lanes) { context_.lanes = &lanes; }
    TimelineKeys& keys() { return keys_; }
    TimelineEvents& events() { return events_; }
    TimelineMenus& menus() { return menus_; }

private:
    TimelineContext context_;
    TimelineKeys keys_;
    TimelineEvents events_;
    TimelineMenus menus_;
};

}  // namespace tickwell
