#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "faders/FaderCue.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"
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
// The same for a line already worked out.
std::optional<double> position(double t, const std::vector<Corner>& line);

// The timed moves that play the points: from each point a fade to the next point's level,
// arriving at its time; flat stretches need none. Sorted by time code.
std::vector<FaderCue> cues(const std::vector<FaderPoint>& points, int fps);

// Points that draw the line of an older, stored cue list. Sorted by time code.
std::vector<FaderPoint> fromCues(const std::vector<FaderCue>& cues, int fps);

// Points for a hand move recorded from `start` on: thinned to 20 ms, simplified, placed in time.
// Empty when the move never changed level.
std::vector<FaderPoint> fromRecording(const Timecode& start, int fps, const FaderTrack& track,
                                      std::vector<FaderRecording::Point> samples);

// Editing: each operation returns the whole list with one edit applied. New points get new ids;
// moved and nudged points keep theirs. "The line" is the strip's line before the edit.

// Where a nudge up from silence lands, and the level below which a nudge down falls to silence.
inline constexpr double nudgeFloor = -60;

// One sample of a freehand stroke: seconds and fader position.
using StrokeSample = FaderTimeline::Corner;

// A new point and the list that holds it.
struct Inserted {
    std::vector<FaderPoint> points;
    UUID id;
};

// The strip's points from half a frame before `from` to half a frame after `to` give way to
// `with` (taken as they are). With `returnAfter`, the old points are also cleared for that long
// after `to`, and where the old line goes on later a point there brings the strip back to it.
std::vector<FaderPoint> replace(const std::vector<FaderPoint>& points, const FaderTrack& track, double from, double to,
                                const std::vector<FaderPoint>& with, int fps,
                                std::optional<double> returnAfter = std::nullopt);

// A freehand stroke on the strip's lane: simplified into points that replace the stroke's stretch,
// with steps from the old line into the stroke and back where they differ.
std::vector<FaderPoint> draw(const std::vector<FaderPoint>& points, const FaderTrack& track,
                             std::vector<StrokeSample> stroke, int fps);

// One point at `at` seconds: on the line where the strip has one, else at `pos`, else silent.
Inserted insert(const std::vector<FaderPoint>& points, const FaderTrack& track, double at, std::optional<double> pos,
                int fps);

// The selected points shifted by `dt` seconds as one block, never past an unselected point of
// their strip nor before 00:00:00:00, and by `dPos` in fader travel; their levels end on 0.1 dB.
std::vector<FaderPoint> move(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& ids, double dt,
                             double dPos, int fps);

// The selected levels one step up or down: 1 dB, or 1 degree for pans. One common value snaps to
// whole steps; different values move together and keep their differences. Order is kept.
std::vector<FaderPoint> nudge(std::vector<FaderPoint> points, const std::unordered_set<UUID>& ids, bool up);

// The point before or after `of` on its strip's line; absent at the line's ends and for an
// unknown id.
std::optional<UUID> neighbour(const std::vector<FaderPoint>& points, const UUID& of, bool forward);

}  // namespace tickwell::FaderPoints
