#pragma once

#include "faders/FaderTrack.hpp"

namespace tickwell {

// One lane of the lanes area: its strip, the y of its top edge, its height with the mute strip,
// and the mute strip's height (0 without one).
struct LaneBand {
    FaderTrack track;
    double top = 0;
    double h = 0;
    double strip = 0;
    friend bool operator==(const LaneBand&, const LaneBand&) = default;
};

}  // namespace tickwell
