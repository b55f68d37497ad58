#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "faders/FaderTrack.hpp"
#include "views/timeline/names/RemovedLane.hpp"

namespace tickwell {

class TimelineModel;

// The sub-lanes of a channel that are off the timeline with automation (they do not play) or
// folded away under a closed row (they play on), and what the channel's row tells of them: the
// Lanes badge and, on a tall row, the second line with Bring back or Show. Derived from the
// points, the mute changes and the setup at every use; nothing is kept. Main thread.
namespace RemovedLanes {

// The channel's pan and send tracks with points or mute changes that are not shown, in strip
// order.
std::vector<FaderTrack> removedSends(const FaderTrack& channel, const AutomationState& automation);
// The channel's own and its sends' tracks with mute changes whose strip is not shown, in strip
// order; the pan has no strip.
std::vector<FaderTrack> removedMuteLanes(const FaderTrack& channel, const AutomationState& automation);
// The removed sends, then the removed strips, of a channel row; empty for a pan or send row.
std::vector<RemovedLane> of(const FaderTrack& row, const AutomationState& automation);

// The Lanes badge of a channel row.
struct Badge {
    std::string text;
    bool removed = false;  // drawn amber
    bool folded = false;   // a green dot on its corner
    std::string help;
    friend bool operator==(const Badge&, const Badge&) = default;
};
Badge badge(const FaderTrack& channel, const AutomationState& automation);

// What the second line of a tall row offers after its buttons.
struct Summary {
    enum class Kind { bringBack, show, status };
    Kind kind = Kind::status;
    std::string text;
    std::string help;  // empty for the status text
    friend bool operator==(const Summary&, const Summary&) = default;
};
// `points`: the number of fader points of the row's own track.
Summary summary(const FaderTrack& row, const std::vector<RemovedLane>& removed, std::size_t points,
                const TimelineModel& model);

// Shows every listed lane again, after one undo snapshot for all of them.
void bringBack(TimelineModel& model, const std::vector<RemovedLane>& removed);

}  // namespace RemovedLanes
}  // namespace tickwell
