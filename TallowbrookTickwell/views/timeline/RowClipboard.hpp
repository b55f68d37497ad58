#pragma once

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

// The fader timeline's own point clipboard: a whole row's automation copied, and where a paste
// without a chosen lane goes.
namespace tickwell::RowClipboard {

// The fader points of exactly `track` (a strip's row leaves its pan and sends out) in time
// order, at their absolute times in seconds at `fps`, as a whole-row clip; none when the track
// has no points, so that the clipboard keeps what it held.
std::optional<Clip> copyRow(const std::vector<FaderPoint>& points, const FaderTrack& track, int fps);

// (source, target) pairs for a paste without a chosen lane: one source strip goes onto every
// selected lane in lane order; otherwise (several sources, or no selected lane) every source,
// in strip order, goes back onto itself.
std::vector<std::pair<FaderTrack, FaderTrack>> pasteTargets(const std::vector<Clip::Item>& items,
                                                            const std::vector<FaderTrack>& lanes,
                                                            const std::unordered_set<FaderTrack>& selectedLanes);

// The pair for a paste onto a chosen lane (the lane row menu's): the first source strip, in strip
// order, onto `target`; none without items.
std::vector<std::pair<FaderTrack, FaderTrack>> pasteOnto(const std::vector<Clip::Item>& items, const FaderTrack& target);

}  // namespace tickwell::RowClipboard
