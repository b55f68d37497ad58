#include "views/timeline/TimelineCommands.hpp"

namespace tickwell {

TimelineCommands::TimelineCommands(FaderTimelineView& view)
    : context_{.view = view, .hooks = {}}, keys_(context_), events_(context_, keys_), menus_(context_) {}

}  // namespace tickwell
