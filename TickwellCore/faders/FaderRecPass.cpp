/*
 * Judges a pass without keeping state: the caller hands in the move and the moment's code, and
 * carries the returned copy into the next call.
 */
#include "faders/FaderRecPass.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell::FaderRecPass {

Step step(const FaderRecMove& move, const Code& code, FaderRecMove::Clock::time_point now) {
    if (!move.latch) return {.move = move, .ends = now - move.last > touchRelease, .end = std::nullopt};
    const auto ended = [&] { return Step{.move = move, .ends = true, .end = move.lastRead}; };
    if (!code.writing || !code.running) return ended();
    // With `lastRun` 10.0 stamped 0.5 s ago, 10.5 is expected; a code at 11.6 is 1.1 off and ends
    // the pass.
    const double expected = move.lastRun + std::chrono::duration<double>(now - move.lastRunAt).count();
    if (std::abs(*code.running - expected) > latchJump) return ended();
    Step going{.move = move, .ends = false, .end = std::nullopt};
    going.move.lastRun = *code.running;
    going.move.lastRunAt = now;
    if (code.read) going.move.lastRead = std::max(move.lastRead, *code.read);
    return going;
}

}  // namespace tickwell::FaderRecPass
