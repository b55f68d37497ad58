/*
 * Hands cues and frames to a CuePlan and turns the indices it reports back into cues.
 */
#include "faders/MutePlanner.hpp"

#include <utility>

namespace tickwell {

void MutePlanner::setCues(std::vector<MuteCue> cues) { plan_.set(MuteCue::sorted(std::move(cues))); }

// Nothing sorts here: the caller must already have the cues in time-code order.
void MutePlanner::setSortedCues(std::vector<MuteCue> sortedCues) { plan_.set(std::move(sortedCues)); }

void MutePlanner::reset() noexcept { plan_.reset(); }

void MutePlanner::handle(const Timecode& tc, bool reverse, bool restart, bool flywheel,
                         FunctionRef<void(const MuteCue&)> onChange) noexcept {
    plan_.pass(tc, reverse, restart, flywheel, [&](std::size_t i) { onChange(plan_.cues()[i]); });
}

}  // namespace tickwell
