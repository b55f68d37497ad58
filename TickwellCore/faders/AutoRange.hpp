#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "faders/FaderTrack.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One automation area of a strip's lane: between `from` and `to` the strip's fader (or, for a
// mute area, its mute) automation may play. An area whose end is not after its start is ignored.
struct AutoRange {
    FaderTrack track;
    Timecode from;
    Timecode to;
    // true: a mute area; absent or false: a fader area. Areas made here store true or absent, so
    // fader areas are written without a "mute" key; a stored false is kept as read.
    std::optional<bool> mute;

    AutoRange() = default;
    AutoRange(FaderTrack track, Timecode from, Timecode to, bool mute);

    bool isMute() const noexcept { return mute == true; }

    // An absent `mute` equals only an absent one.
    friend bool operator==(const AutoRange&, const AutoRange&) = default;
};

// Stored form: {"track","from","to"} required, "mute" only when present.
void to_json(nlohmann::json& json, const AutoRange& range);
void from_json(const nlohmann::json& json, AutoRange& range);

}  // namespace tickwell
