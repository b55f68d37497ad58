/*
 * Builds the context first, since the keys, events and menus are constructed from it.
 */
#include "views/timeline/TimelineCommands.hpp"

namespace tickwell {

TimelineCommands::TimelineCommands(TimelineModel& model, LaneCommands& lanes)
    : context_{.model = model, .lanes = &lanes}, keys_(context_), events_(context_, keys_), menus_(context_) {}

}  // namespace tickwell
