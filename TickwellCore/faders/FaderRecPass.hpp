#pragma once

#include <chrono>
#include <optional>

#include "faders/FaderRecMove.hpp"

// When a recording pass ends. A Touch pass ends once the hand has let go of the fader for a
// while. A Latch pass holds its last level while the code runs on, flywheel frames included,
// and ends when the code stops, jumps or runs back, or the strip is no longer written: at the
// last frame read from the code, since code that stopped after it never ran that time.
namespace tickwell::FaderRecPass {

using namespace std::chrono_literals;

inline constexpr auto touchRelease = 1500ms;  // a Touch pass ends this long after its last move
inline constexpr double latchJump = 1.0;      // seconds of show time that count as a jump

// What a pass is judged on, at one moment.
struct Code {
    bool writing = false;           // automation on and the strip still written
    std::optional<double> running;  // show seconds now, predicted frames included; none: stopped
    std::optional<double> read;     // show seconds of the latest frame read from the code
};

struct Step {
    FaderRecMove move;          // as it goes on; as it was where it ends
    bool ends = false;
    std::optional<double> end;  // where a Latch pass ends, in show seconds; a Touch pass has none
};

Step step(const FaderRecMove& move, const Code& code, FaderRecMove::Clock::time_point now);

}  // namespace tickwell::FaderRecPass
