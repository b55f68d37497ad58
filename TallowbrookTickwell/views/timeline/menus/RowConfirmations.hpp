#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/controller/Prompts.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"

namespace tickwell {

class TimelineModel;

// The questions asked before a sub-row of a channel leaves the timeline. Removing a row never
// deletes its automation, so a row without any goes without a question. Only changes of the exact
// strip count: a channel's mute row is not held back by the mute changes of its sends.
namespace RowConfirmations {

// The alert for removing the mute (or, for a send, the ON/OFF) row of `track`; none when the strip
// has no mute change. `label` names the strip.
std::optional<Prompts::Alert> muteRowAlert(const FaderTrack& track, const std::string& label,
                                           const std::vector<MuteCue>& mutes);
// The alert for removing a send or pan row; none when it has neither points nor mute changes.
std::optional<Prompts::Alert> sendRowAlert(const FaderTrack& track, const std::string& label,
                                           const std::vector<FaderPoint>& points, const std::vector<MuteCue>& mutes);

// Each asks through the show's prompts when there is something to ask; true: go on.
bool confirmMuteRowRemoval(TimelineModel& model, const FaderTrack& track);
bool confirmSendRowRemoval(TimelineModel& model, const FaderTrack& track);

}  // namespace RowConfirmations

}  // namespace tickwell
