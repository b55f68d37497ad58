#pragma once

#include <vector>

#include "faders/CuePlan.hpp"
#include "faders/MuteCue.hpp"
#include "support/FunctionRef.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// Turns the plan of mute cues into the switches to send on each time-code frame, by the frame
// rules of the fader planner. It does not lock: its owner serialises every call.
class MutePlanner {
public:
    // Replacing the plan keeps the previous frame.
    void setCues(std::vector<MuteCue> cues);
    void setSortedCues(std::vector<MuteCue> sortedCues);

    // Forgets the previous frame; the plan stays.
    void reset() noexcept;
    // Takes the previous frame of `running`, as FaderPlanner::continueFrom.
    void continueFrom(const MutePlanner& running) noexcept { plan_.continueFrom(running.plan_); }

    // Once per time-code frame: calls `onChange` with the latest cue of each strip passed since the
    // previous frame, strips in the order of their first passed cue. Allocates nothing.
    void handle(const Timecode& tc, bool reverse, bool restart, bool flywheel,
                FunctionRef<void(const MuteCue&)> onChange) noexcept;

private:
    CuePlan<MuteCue> plan_;
};

}  // namespace tickwell
