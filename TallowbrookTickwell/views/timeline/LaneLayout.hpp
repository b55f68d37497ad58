#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

class TimelineSettings;

// Which strips get a lane on the fader timeline, in which order, how tall each lane and its mute
// row are, and where each lies. Pure functions of the automation and the stored heights,
// recomputed at every use so that the names column and the lanes area always agree. Sorts use
// the strip order.
namespace LaneLayout {

// Per-lane heights by track.
using Heights = std::unordered_map<FaderTrack, double>;

// The channels that get a lane: those of every point, mute change, row and shown send, less the
// hidden ones, in strip order.
std::vector<FaderTrack> channelLanes(const AutomationState& automation);
// Each channel lane, followed (when its row is open) by its shown pan and send lanes.
std::vector<FaderTrack> lanes(const AutomationState& automation);
// The channel's pan and send tracks that have points or mute changes; empty for a send.
std::unordered_set<FaderTrack> sendsWithAutomation(const FaderTrack& channel, const AutomationState& automation);
// The shown pan and send lanes with automation of a closed channel row, in strip order; empty
// while the row is open.
std::vector<FaderTrack> foldedSends(const FaderTrack& channel, const AutomationState& automation);

// The tracks that the all-rows R and W buttons reach: every lane and the folded sends of every
// channel lane, once each, in strip order.
std::vector<FaderTrack> rowsCellTracks(const AutomationState& automation);
// Every one of `tracks` plays; false without tracks.
bool allRead(const std::vector<FaderTrack>& tracks, const FaderSetup& setup);

// The points that hiding `track` keeps from playing: a strip's own, its pan's and its sends'; a
// send's own only.
std::size_t hiddenPointCount(const FaderTrack& track, const std::vector<FaderPoint>& points);

// Height entries "type/idx[/aux]:height" joined by ","; malformed entries are skipped and
// heights kept within 20...600.
Heights parseHeights(std::string_view text);
// The entry of one lane; the height is truncated to a whole number.
std::string heightEntry(const FaderTrack& track, double height);
std::vector<std::string> heightEntries(const Heights& heights);
// The entries joined by ",".
std::string heightsText(const Heights& heights);

// The track's own mute-row height, else half the default lane height (halves away from zero),
// at least 24.
double muteRowHeight(const FaderTrack& track, const Heights& muteHeights, double defaultH);

// One band per lane, from the top of the lanes area down.
std::vector<LaneBand> layout(const std::vector<FaderTrack>& lanes, const FaderSetup& setup, double defaultH,
                             const Heights& heights, const Heights& muteHeights);
std::vector<LaneBand> layout(const AutomationState& automation, const TimelineSettings& settings);
// The lanes' total height: the last band's bottom, 0 without lanes.
double totalHeight(const std::vector<LaneBand>& bands);

// The height steps of the height buttons.
inline constexpr double heightSteps[] = {36, 48, 64, 96, 140, 200, 280, 380};
// The next step up (beyond height + 1) or down (below height - 1), the last or first step when
// there is none.
double stepHeight(bool taller, double height);
// The height buttons: the selected lanes one step (stored per lane), or without a selection the
// default height one step and every per-lane height dropped. Mute rows keep their heights.
void changeHeights(bool taller, const std::unordered_set<FaderTrack>& selected, TimelineSettings& settings);

// The first band with top <= y < top + h; none above, below or without lanes.
std::optional<LaneBand> laneAtY(double y, const std::vector<LaneBand>& bands);

}  // namespace LaneLayout
}  // namespace tickwell
