#pragma once

#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"

// Mute automation as states over time, in seconds, for the timeline's mute lanes. Two times
// closer than 0.0001 s count as the same.
namespace tickwell::MuteTimeline {

struct Range {
    double from = 0;
    std::optional<double> to;  // absent: muted to the end

    friend bool operator==(const Range&, const Range&) = default;
};

// The strip's mute state at `t`; absent before its first cue.
std::optional<bool> state(double t, const std::vector<MuteCue>& cues, const FaderTrack& track, int fps);

// The strip's muted spans.
std::vector<Range> mutedRanges(const std::vector<MuteCue>& cues, const FaderTrack& track, int fps);

// The list after making the strip muted (`on`) or unmuted over [from, to], or from `from` on when
// `to` is absent. The result is sorted, and no cue repeats its strip's previous state.
std::vector<MuteCue> set(const std::vector<MuteCue>& cues, const FaderTrack& track, double from,
                         std::optional<double> to, bool on, int fps);

}  // namespace tickwell::MuteTimeline
