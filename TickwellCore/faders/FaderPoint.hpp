#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One corner of a strip's fader, pan or send line: the unit of automation the engineer edits.
// The constructor clamps the level; the fields store what they are given, so a decoded list is
// passed through `FaderPoints::cleaned` before it is used.
struct FaderPoint {
    UUID id;
    Timecode tc;
    FaderTrack track;
    double level = -144;  // dB; a pan point holds its pan coded as a level

    FaderPoint() = default;
    FaderPoint(UUID id, Timecode tc, FaderTrack track, double level);

    std::int64_t key() const noexcept;

    // A time of one day, a supported strip with a valid aux, and a finite level.
    bool isSane() const noexcept;

    friend bool operator==(const FaderPoint&, const FaderPoint&) = default;
};

// Stored form: {"id","tc","track","level"}, all required; decoding stores the level as written.
// Encoding refuses a non-finite level.
void to_json(nlohmann::json& json, const FaderPoint& point);
void from_json(const nlohmann::json& json, FaderPoint& point);

}  // namespace tickwell
