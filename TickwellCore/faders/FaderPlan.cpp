/*
 * Filters the automation down to the strips that play and turns it into two sorted lists, one of
 * fader cues and one of mutes.
 */
#include "faders/FaderPlan.hpp"

#include <algorithm>
#include <iterator>

#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {

FaderPlan FaderPlan::of(const std::vector<FaderPoint>& points, const std::vector<MuteCue>& mutes, const FaderSetup& setup, int fps) {
    FaderPlan plan;
    plan.fps = fps;
    // Worked out from the points of all strips, before those that do not play are dropped.
    const std::vector<AutoRange> areas = AutoRanges::betweenPoints(setup.autoRanges, points, fps);
    std::vector<FaderPoint> playing;
    std::copy_if(points.begin(), points.end(), std::back_inserter(playing),
                 [&](const FaderPoint& point) { return setup.plays(point.track); });
    plan.cues = FaderCue::sorted(AutoRanges::playCues(FaderPoints::cues(playing, fps), areas, fps));

    std::copy_if(mutes.begin(), mutes.end(), std::back_inserter(plan.mutes), [&](const MuteCue& cue) {
        return setup.plays(cue.track) && std::find(setup.muteRows.begin(), setup.muteRows.end(), cue.track) != setup.muteRows.end();
    });
    // Mutes are held to the ranges as set, not to the areas worked out from the points.
    plan.mutes = MuteCue::sorted(AutoRanges::playMutes(plan.mutes, setup.autoRanges, fps));
    return plan;
}

}  // namespace tickwell
