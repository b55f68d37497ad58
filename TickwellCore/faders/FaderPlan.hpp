#pragma once

#include <vector>

#include "faders/FaderCue.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"

namespace tickwell {

// What the fader player plays of a show's automation at one rate: the points of the strips that
// play, made fader cues and kept to their automation areas, and the mute changes of the shown
// mute lanes inside theirs, each list sorted as the planners take it. Made from the whole
// automation in time proportional to n log n of its points, so a show read away from the main
// thread has its plan made there too. Pure; allocates; any thread.
struct FaderPlan {
    int fps = 0;
    std::vector<FaderCue> cues;
    std::vector<MuteCue> mutes;

    static FaderPlan of(const std::vector<FaderPoint>& points, const std::vector<MuteCue>& mutes, const FaderSetup& setup, int fps);
};

}  // namespace tickwell
