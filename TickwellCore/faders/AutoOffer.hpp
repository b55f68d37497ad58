#pragma once

#include "faders/FaderTrack.hpp"

namespace tickwell {

// An automation area offered to the engineer after a recording outside the strip's areas.
struct AutoOffer {
    FaderTrack track;
    double from = 0;  // show seconds
    double to = 0;
    int fps = 25;  // rate at which the seconds were taken
    bool mute = false;  // a mute area rather than a fader area

    friend bool operator==(const AutoOffer&, const AutoOffer&) = default;
};

}  // namespace tickwell
