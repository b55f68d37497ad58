#pragma once

#include <optional>
#include <vector>

#include "faders/FaderCue.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

// The line that a strip's fader cues make the fader follow over time, in seconds and fader
// positions: each fade a straight line in fader travel, a jump a vertical step, a fade that the
// next cue interrupts ending where it had got to.
namespace tickwell::FaderTimeline {

struct Corner {
    double t = 0;    // seconds
    double pos = 0;  // fader position 0...1

    friend bool operator==(const Corner&, const Corner&) = default;
};

// Where a cue's fade starts (`start`) or ends.
struct Dot {
    UUID id;  // the cue's
    double t = 0;
    double pos = 0;
    bool start = false;

    friend bool operator==(const Dot&, const Dot&) = default;
};

struct Shape {
    std::vector<Corner> points;  // in time order
    std::vector<Dot> dots;
};

// h * 3600 + m * 60 + s + f / fps; an fps below 2 counts as 1.
double seconds(const Timecode& tc, int fps) noexcept;

Shape shape(const std::vector<FaderCue>& cues, const FaderTrack& track, int fps);

// The corners of `shape`.
std::vector<Corner> path(const std::vector<FaderCue>& cues, const FaderTrack& track, int fps);

// The line's fader position at `t` seconds; absent before its first corner. At a jump it is the
// position before the jump.
std::optional<double> position(double t, const std::vector<FaderCue>& cues, const FaderTrack& track, int fps);

}  // namespace tickwell::FaderTimeline
