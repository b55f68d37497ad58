#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One switch event of mute automation: from `tc` on, the strip is muted (`on`) or not; on a send
// the same event switches the send off (`on`) or on.
struct MuteCue {
    UUID id;
    Timecode tc;
    FaderTrack track;
    bool on = false;

    std::int64_t key() const noexcept;

    // A time of one day and a supported strip; any aux passes.
    bool isSane() const noexcept;

    // Stable by time code.
    static std::vector<MuteCue> sorted(std::vector<MuteCue> cues);

    // A loaded list made safe to play: insane cues dropped, repeated ids renewed, sorted by time.
    static std::vector<MuteCue> cleaned(std::vector<MuteCue> cues);

    friend bool operator==(const MuteCue&, const MuteCue&) = default;
};

// Stored form: {"id","tc","track","on"}, all required.
void to_json(nlohmann::json& json, const MuteCue& cue);
void from_json(const nlohmann::json& json, MuteCue& cue);

}  // namespace tickwell
