#pragma once

#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One frame of the running clock.
struct FrameTick {
    Timecode tc;
    FrameRate rate = FrameRate::fps25;
    double startSample = 0;  // where the frame begins, in input samples since the engine's creation
    double frameLen = 0;     // one frame in input samples
    bool reverse = false;
    bool restart = false;   // does not continue the previous tick: consumers resynchronise
    bool flywheel = false;  // predicted, not read

    friend bool operator==(const FrameTick&, const FrameTick&) = default;
};

}  // namespace tickwell
