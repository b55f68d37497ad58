/*
 * Plain values that are compared as a whole.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "faders/FaderMode.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"
#include "faders/SceneFadeSetup.hpp"

namespace tickwell {

// The show's fader automation and scene fades.
struct AutomationState {
    FaderMode faderMode = FaderMode::off;  // never stored
    std::vector<FaderPoint> faderPoints;
    std::vector<MuteCue> muteCues;
    FaderSetup faderSetup;
    SceneFadeSetup sceneFade;
    std::optional<std::string> sceneFadeNotice;

    // Points and cues are compared in order, so the same points sorted differently count as a
    // change; `faderMode` takes part too, although it is never stored.
    friend bool operator==(const AutomationState&, const AutomationState&) = default;
};

}  // namespace tickwell
