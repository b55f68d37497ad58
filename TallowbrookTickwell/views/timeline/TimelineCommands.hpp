#pragma once

#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/monitors/TimelineEvents.hpp"

namespace tickwell {

class TimelineModel;

// The fader timeline's keyboard, event monitors and context menus, held by the timeline's frame
// for as long as it lives. The piece that places the lanes area wires the lanes' own operations
// into `hooks()`. Main thread.
class TimelineCommands {
public:
    explicit TimelineCommands(TimelineModel& model);
    TimelineCommands(const TimelineCommands&) = delete;
    TimelineCommands& operator=(const TimelineCommands&) = delete;

    TimelineContext::LaneHooks& hooks() { return context_.hooks; }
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
