#pragma once

#include <chrono>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// A hand that took a fader over during a programmed fade.
struct FaderTakeover {
    UUID id;
    FaderTrack track;
    std::chrono::steady_clock::time_point at;

    friend bool operator==(const FaderTakeover&, const FaderTakeover&) = default;
};

}  // namespace tickwell
