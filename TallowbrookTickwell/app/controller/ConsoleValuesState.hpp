#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "faders/FaderLink.hpp"
#include "faders/FaderTrack.hpp"

namespace tickwell {

// What the console reports of its strips, for the fader timeline.
struct ConsoleValuesState {
    FaderLink::Phase faderPhase = FaderLink::Phase::off;
    std::unordered_map<FaderTrack, std::string> faderNames;
    std::vector<FaderTrack> faderTracks;
    std::vector<FaderTrack> sendAuxes;  // aux buses that sends go to
    std::unordered_map<FaderTrack, double> consoleValues;  // dB

    friend bool operator==(const ConsoleValuesState&, const ConsoleValuesState&) = default;
};

}  // namespace tickwell
