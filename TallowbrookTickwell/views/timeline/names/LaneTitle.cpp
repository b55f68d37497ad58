/*
 * Picks the badge and name of a lane row by the kind of its track, trying pan first, then sends,
 * then channels, then the other strips.
 */
#include "views/timeline/names/LaneTitle.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

LaneTitle LaneTitle::of(const FaderTrack& track, const std::unordered_map<FaderTrack, std::string>& names,
                        const TimelineModel& model) {
    if (track.isPan()) return {"", "\u2194 " + localized<std::string>("Pan", "Panoraam")};
    if (track.isSend()) return {"", "\u2192 " + model.auxLabel(*track.aux)};
    const auto named = names.find(track);
    const bool usable = named != names.end() && !track.isDefaultName(named->second);
    if (track.type == FaderTrack::channel) {
        // The index counts from 0, so idx 4 gets the badge "5"; a missing or default name gives
        // way to the short label.
        return {std::to_string(track.idx + 1), usable ? named->second : track.shortLabel()};
    }
    if (usable) return {track.shortLabel(), named->second};
    return {"", track.shortLabel()};
}

}  // namespace tickwell
