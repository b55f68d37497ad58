#pragma once

#include <optional>
#include <vector>

#include "faders/FaderCue.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

// The show's fader automation as one flat, time-ordered list of points over all strips, and what
// is derived from it. Pure functions: each returns a new list and leaves its input alone. `fps` is
// the show's nominal frame count per second; below 2 it counts as 1 where frames become seconds.
namespace tickwell::FaderPoints {

// One corner of a strip's line.
struct Corner {
    UUID id;         // the point's
    double t = 0;    // seconds
    double pos = 0;  // fader position 0...1

    friend bool operator==(const Corner&, const Corner&) = default;
};

// Seconds to a time code, to the nearest frame; negative or not-a-number seconds count as 0.
Timecode tc(double seconds, int fps) noexcept;

// The level that a fader position stands for, to 0.1 dB; the bottom of the travel is silence.
double levelFromPosition(double position) noexcept;

// Stable by time code: points at one time code keep their order, whatever their strips.
std::vector<FaderPoint> sorted(std::vector<FaderPoint> points);

// A loaded list made safe to use: insane points dropped, levels clamped, repeated ids renewed,
// sorted by time.
std::vector<FaderPoint> cleaned(std::vector<FaderPoint> points);

// The strip's line, one corner per point in time order; linear in fader position between them.
std::vector<Corner> line(const std::vector<FaderPoint>& points, const FaderTrack& track, int fps);

// The strip's line at `t` seconds; absent before its first point. Where points share a time, the
// value there is the last of them.
std::optional<double> position(double t, const std::vector<FaderPoint>& points, const FaderTrack& track, int fps);

// The timed moves that play the points: from each point a fade to the next point's level,
// arriving at its time; flat stretches need none. Sorted by time code.
std::vector<FaderCue> cues(const std::vector<FaderPoint>& points, int fps);

// Points that draw the line of an older, stored cue list. Sorted by time code.
std::vector<FaderPoint> fromCues(const std::vector<FaderCue>& cues, int fps);

// Points for a hand move recorded from `start` on: thinned to 20 ms, simplified, placed in time.
// Empty when the move never changed level.
std::vector<FaderPoint> fromRecording(const Timecode& start, int fps, const FaderTrack& track,
                                      std::vector<FaderRecording::Point> samples);

}  // namespace tickwell::FaderPoints
