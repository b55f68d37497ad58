#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// A named, coloured marker on the fader timeline.
struct TimeMarker {
    UUID id;
    Timecode tc;
    std::string name;
    std::int64_t color = 0;  // index into the timeline's six marker colours

    // A time of one day and a name of fewer than 200 characters.
    bool isSane() const;

    friend bool operator==(const TimeMarker&, const TimeMarker&) = default;
};

// The time order of markers: by time code within one day. A stable sort with it keeps markers
// at one time in the order they were made.
bool markerIsEarlier(const TimeMarker& a, const TimeMarker& b) noexcept;

// Stored form: {"id","tc","name","color"}, all required.
void to_json(nlohmann::json& json, const TimeMarker& marker);
void from_json(const nlohmann::json& json, TimeMarker& marker);

}  // namespace tickwell
