#pragma once

#include <vector>

#include "faders/AutoRange.hpp"
#include "faders/FaderCue.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"

// The automation areas of a show: where each strip's automation may play. Pure functions over
// the one area list. `fps` is the show's nominal frame count per second (below 2 it counts as 1
// where frames become seconds); `mute` picks the kind of area, fader (false) or mute (true).
namespace tickwell::AutoRanges {

// The fade that brings a strip to its line as it enters a fader area.
inline constexpr double entryFade = 0.5;

// One area in seconds.
struct Span {
    double from = 0;
    double to = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// The strip's areas of the kind, ordered by start (equal starts keep list order); overlapping
// areas are returned as they are.
std::vector<Span> ranges(const std::vector<AutoRange>& areas, const FaderTrack& track, int fps, bool mute);

// Whether `t` lies in one of the strip's areas: the start belongs to an area, the end does not.
bool contains(const std::vector<AutoRange>& areas, const FaderTrack& track, double t, int fps, bool mute);

// Whether one single area covers [from, to], with 1 ms of tolerance at each end.
bool covers(const std::vector<AutoRange>& areas, const FaderTrack& track, double from, double to, int fps, bool mute);

// The list after adding (`add`) or cutting out the span [from, to] for the strip and kind. The
// strip's areas of that kind are merged where they touch, snapped to whole frames and moved to the
// end of the list; spans of 10 ms or less change nothing when added and vanish when cut.
std::vector<AutoRange> set(const std::vector<AutoRange>& areas, const FaderTrack& track, double from, double to,
                           bool add, int fps, bool mute);

// The fader areas clipped to the stretch between each strip's first and last point; a strip
// without such a stretch keeps none. Mute areas are left out.
std::vector<AutoRange> betweenPoints(const std::vector<AutoRange>& areas, const std::vector<FaderPoint>& points,
                                     int fps);

// The fader cues (in time order) that play inside the strips' fader areas, with an "auto-start"
// cue at each area start that brings the strip to its line, and fades cut at each area end.
std::vector<FaderCue> playCues(const std::vector<FaderCue>& cues, const std::vector<AutoRange>& areas, int fps);

// The mute cues that play inside the strips' mute areas, with a cue at each area start that
// states the mute there. In time order.
std::vector<MuteCue> playMutes(const std::vector<MuteCue>& cues, const std::vector<AutoRange>& areas, int fps);

}  // namespace tickwell::AutoRanges
