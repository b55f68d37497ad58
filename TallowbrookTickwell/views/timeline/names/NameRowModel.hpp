#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/names/LaneTitle.hpp"
#include "views/timeline/names/RemovedLanes.hpp"

namespace tickwell {

class TimelineModel;
class TimelineSettings;

// Everything one row of the lane names shows, as a value: a row is built again only when this
// changes. Texts are in the language in use when it was made. Main thread.
struct NameRowModel {
    // A lane's fader part this tall or taller has a second line, which carries the buttons.
    static constexpr double twoLineHeight = 44;

    LaneBand band;
    double width = 0;  // the names column's
    LaneTitle title;
    std::string label;  // the strip's full label
    bool selected = false;
    bool cursor = false;
    // Channel rows: the fold chevron.
    bool foldEnabled = false;
    bool open = false;
    // The buttons.
    bool reads = false;
    bool writes = false;
    bool hand = false;
    RemovedLanes::Badge badge;  // channel rows
    std::vector<RemovedLane> removed;
    std::optional<RemovedLanes::Summary> summary;  // tall rows
    std::size_t muteOnCount = 0;  // mute-on changes of the lane's own track
    bool estonian = false;

    bool channelRow() const { return !band.track.isSend(); }
    double faderHeight() const { return band.h - band.strip; }
    bool twoLines() const { return faderHeight() >= twoLineHeight; }

    // `points`: the number of fader points of each strip.
    static NameRowModel of(const TimelineModel& timeline, const TimelineViewState::Selection& selection,
                           const TimelineSettings& settings, const LaneBand& band,
                           const std::unordered_map<FaderTrack, std::size_t>& points);
    static std::unordered_map<FaderTrack, std::size_t> pointCounts(const std::vector<FaderPoint>& points);

    friend bool operator==(const NameRowModel&, const NameRowModel&) = default;
};

}  // namespace tickwell
