#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One planned move of a fader, pan or send: at `tc`, go to `level` over `fade` seconds.
// The constructor clamps level and fade; the fields store what they are given, so a decoded
// list is passed through `cleaned` before it is used.
struct FaderCue {
    UUID id;
    Timecode tc;
    FaderTrack track;
    double level = -144;  // dB; a pan is coded as a level
    double fade = 0;      // seconds; 0 is a jump
    std::string note;     // producers mark their cues here: "auto-start", "scene", "return"

    static constexpr double maxFade = 600;

    FaderCue() = default;
    FaderCue(UUID id, Timecode tc, FaderTrack track, double level, double fade, std::string note);

    // A fade limited to 0...maxFade; a non-finite fade is a jump.
    static double clampFade(double seconds) noexcept;

    // Whether the cue can be played: a time of one day, a supported strip with a valid aux, and
    // finite level and fade.
    bool isSane() const noexcept;

    std::int64_t key() const noexcept;

    // Stable by time code.
    static std::vector<FaderCue> sorted(std::vector<FaderCue> cues);

    // A loaded list made safe to play: insane cues dropped, values clamped, repeated ids renewed;
    // input order is kept.
    static std::vector<FaderCue> cleaned(std::vector<FaderCue> cues);

    friend bool operator==(const FaderCue&, const FaderCue&) = default;
};

// Stored form: {"id","tc","track","level","fade","note"}, all required; decoding stores the values
// as written. Encoding refuses a non-finite level or fade.
void to_json(nlohmann::json& json, const FaderCue& cue);
void from_json(const nlohmann::json& json, FaderCue& cue);

}  // namespace tickwell
