#pragma once

#include <vector>

#include "time/Timecode.hpp"

// Recorded console moves, and the one way the fader side adds seconds to a time code.
namespace tickwell::FaderRecording {

// One sample of a recorded move.
struct Point {
    double t = 0;   // seconds since the move began
    double db = 0;  // level; a pan is coded as a level

    friend bool operator==(const Point&, const Point&) = default;
};

// Keeps the samples that matter: those that leave the straight line (in fader position, against
// time) between their kept neighbours by more than `tolerance`. The ends are always kept.
std::vector<Point> simplify(const std::vector<Point>& samples, double tolerance);

// The time code `seconds` (negative allowed) after `tc`, to the nearest frame, wrapped into one
// day. Frames are counted at `fps` per second (below 2 counts as 1) without drop-frame numbering.
// Never fails: seconds without a frame count (infinity, not-a-number) leave the time where it is.
Timecode adding(const Timecode& tc, double seconds, int fps) noexcept;

}  // namespace tickwell::FaderRecording
