#pragma once

#include <string>
#include <unordered_map>

#include "faders/FaderTrack.hpp"

namespace tickwell {

class TimelineModel;

// What a row of the lane names says: a short badge (empty when there is none) and the name. An
// input channel always shows its number; a strip named on the console by the engineer shows that
// name beside its short label; pan and send rows name what they drive. Texts in the language in
// use when made.
struct LaneTitle {
    std::string badge;
    std::string name;

    // `names`: the console's names of strips (no aux).
    static LaneTitle of(const FaderTrack& track, const std::unordered_map<FaderTrack, std::string>& names,
                        const TimelineModel& model);

    friend bool operator==(const LaneTitle&, const LaneTitle&) = default;
};

}  // namespace tickwell
