#pragma once

#include <chrono>
#include <vector>

#include "faders/FaderRecording.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One console fader move while it is being recorded.
struct FaderRecMove {
    using Clock = std::chrono::steady_clock;

    Timecode tc;  // show time at which the recording begins
    int fps = 25;  // nominal rate of `tc`
    Clock::time_point started;  // first reported move
    Clock::time_point last;     // latest reported move
    std::vector<FaderRecording::Point> points;  // seconds after `tc`
    double lastRun = 0;  // show seconds up to which a Latch recording has run, flywheel included
    Clock::time_point lastRunAt;
    // Show seconds of the latest frame read from the code while the pass ran: where a Latch pass
    // ends. Predicted frames count only once the code comes back after them.
    double lastRead = 0;
    bool latch = false;  // Latch rather than Touch

    friend bool operator==(const FaderRecMove&, const FaderRecMove&) = default;
};

}  // namespace tickwell
