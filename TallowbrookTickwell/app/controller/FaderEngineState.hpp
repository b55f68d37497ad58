#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "faders/AutoOffer.hpp"
#include "faders/FaderTakeover.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// What the fader automation engine tells the Faders tab.
struct FaderEngineState {
    std::vector<FaderTakeover> faderTakeovers;
    std::optional<std::string> faderNotice;
    std::optional<UUID> lastRecordedID;
    std::unordered_set<FaderTrack> manualTracks;  // held by hand
    std::vector<AutoOffer> autoOffer;
    bool faderPaused = false;

    friend bool operator==(const FaderEngineState&, const FaderEngineState&) = default;
};

}  // namespace tickwell
