#include "faders/FaderPlanner.hpp"

#include <utility>

#include "faders/CueRules.hpp"

namespace tickwell {

std::int64_t FaderPlanner::key(const Timecode& tc) noexcept { return CueRules::key(tc); }

void FaderPlanner::setCues(std::vector<FaderCue> cues) { setSortedCues(FaderCue::sorted(std::move(cues))); }

void FaderPlanner::setSortedCues(std::vector<FaderCue> sortedCues) {
    plan_.set(std::move(sortedCues));
    // The previous level of a cue comes from its strip's last cue with a smaller key; a cue at the
    // same key never serves. Found once here, so the audio thread need not search.
    const std::size_t count = plan_.cues().size();
    previous_.assign(count, none);
    std::vector<std::size_t> last(plan_.stripCount(), none);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t& before = last[plan_.strip(i)];
        if (before != none) previous_[i] = plan_.key(before) < plan_.key(i) ? before : previous_[before];
        before = i;
    }
}

void FaderPlanner::reset() noexcept { plan_.reset(); }

void FaderPlanner::handle(const Timecode& tc, bool reverse, bool restart, bool flywheel,
                          FunctionRef<void(const Start&)> onStart) noexcept {
    plan_.pass(tc, reverse, restart, flywheel, [&](std::size_t i) {
        const auto& cues = plan_.cues();
        const std::size_t before = previous_[i];
        onStart(Start{cues[i], before == none ? std::nullopt : std::optional<double>(cues[before].level)});
    });
}

}  // namespace tickwell
