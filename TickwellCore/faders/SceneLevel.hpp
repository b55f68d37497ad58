#pragma once

#include "faders/FaderTrack.hpp"

namespace tickwell {

// One strip's fader level in one scene of a console session.
struct SceneLevel {
    FaderTrack track;
    double db = 0;  // fader level in dB

    friend bool operator==(const SceneLevel&, const SceneLevel&) = default;
};

}  // namespace tickwell
