#include "views/timeline/TimelineCommands.hpp"

namespace tickwell {

TimelineCommands::TimelineCommands(TimelineModel& model)
    : context_{.model = model, .hooks = {}}, keys_(context_), events_(context_, keys_), menus_(context_) {}

}  // namespace tickwell
