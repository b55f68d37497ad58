#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "faders/CuePlan.hpp"
#include "faders/FaderCue.hpp"
#include "support/FunctionRef.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// Turns the plan of fader cues into the moves to start on each time-code frame. It does not
// lock: its owner serialises every call (the fader player, under its own lock).
class FaderPlanner {
public:
    // One move to start now, with the level the plan had for the strip before it.
    struct Start {
        FaderCue cue;
        std::optional<double> previousLevel;  // absent when the plan has no earlier cue for the strip

        friend bool operator==(const Start&, const Start&) = default;
    };

    // The sort key of a time code, as `FaderCue::key` uses it.
    static std::int64_t key(const Timecode& tc) noexcept;

    // Replacing the plan keeps the previous frame: the next frame still starts the new plan's
    // cues that lie between the two frames.
    void setCues(std::vector<FaderCue> cues);
    void setSortedCues(std::vector<FaderCue> sortedCues);

    // Forgets the previous frame; the plan stays.
    void reset() noexcept;
    // Takes the previous frame of `running`: a planner made with a new plan beside the running
    // one (the work of setSortedCues, which allocates) replaces it by a swap.
    void continueFrom(const FaderPlanner& running) noexcept { plan_.continueFrom(running.plan_); }

    // Once per time-code frame: calls `onStart` for the latest cue of each strip passed since the
    // previous frame, strips in the order of their first passed cue. Allocates nothing.
    void handle(const Timecode& tc, bool reverse, bool restart, bool flywheel,
                FunctionRef<void(const Start&)> onStart) noexcept;

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    CuePlan<FaderCue> plan_;
    // Per cue: the plan's last cue of the same strip at an earlier time code, or `none`.
    std::vector<std::size_t> previous_;
};

}  // namespace tickwell
