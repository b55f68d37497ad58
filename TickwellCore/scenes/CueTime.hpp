#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One extra time of a scene-table row: the row's scene is recalled once more at `tc`.
struct CueTime {
    UUID id;
    Timecode tc;
    std::optional<std::int64_t> delay;  // seconds; replaces the row's own delay for this time
    std::optional<bool> noTime;         // true: switched off, kept but never fires

    bool hasTime() const { return noTime != true; }

    friend bool operator==(const CueTime&, const CueTime&) = default;
};

// Stored form: {"id", "tc", "delay"?, "noTime"?}.
void to_json(nlohmann::json& json, const CueTime& time);
void from_json(const nlohmann::json& json, CueTime& time);

}  // namespace tickwell
