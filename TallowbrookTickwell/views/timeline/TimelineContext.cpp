#include "views/timeline/TimelineContext.hpp"

#include "views/timeline/FaderTimelineView.hpp"

namespace tickwell {

std::vector<FaderTrack> TimelineContext::selectedLanesInOrder() const {
    std::vector<FaderTrack> selected;
    for (const FaderTrack& lane : view.lanes()) {
        if (view.state().selectedLanes.contains(lane)) selected.push_back(lane);
    }
    return selected;
}

}  // namespace tickwell
