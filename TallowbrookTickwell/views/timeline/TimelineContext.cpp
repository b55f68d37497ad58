/*
 * Finds the selected lanes by walking the model's lanes, which gives row order and drops selected
 * tracks that have no lane.
 */
#include "views/timeline/TimelineContext.hpp"

#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

std::vector<FaderTrack> TimelineContext::selectedLanesInOrder() const {
    std::vector<FaderTrack> selected;
    for (const FaderTrack& lane : model.lanes()) {
        if (model.state().selection.selectedLanes.contains(lane)) selected.push_back(lane);
    }
    return selected;
}

}  // namespace tickwell
