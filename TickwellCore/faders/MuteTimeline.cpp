#include "faders/MuteTimeline.hpp"

#include <unordered_map>

#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::MuteTimeline {

namespace {

constexpr double sameTime = 0.0001;

MuteCue cueAt(double seconds, const FaderTrack& track, bool on, int fps) {
    return MuteCue{UUID::random(), FaderRecording::adding(Timecode{}, seconds, fps), track, on};
}

}  // namespace

std::optional<bool> state(double t, const std::vector<MuteCue>& cues, const FaderTrack& track, int fps) {
    const std::vector<MuteCue> ordered = MuteCue::sorted(cues);
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if (it->track == track && FaderTimeline::seconds(it->tc, fps) <= t + sameTime) return it->on;
    }
    return std::nullopt;
}

std::vector<Range> mutedRanges(const std::vector<MuteCue>& cues, const FaderTrack& track, int fps) {
    std::vector<Range> ranges;
    // Ranges are closed in place, so the one still open is always the last.
    bool open = false;
    for (const MuteCue& cue : MuteCue::sorted(cues)) {
        if (cue.track != track) continue;
        const double t = FaderTimeline::seconds(cue.tc, fps);
        if (cue.on && !open) {
            ranges.push_back({t, std::nullopt});
            open = true;
        } else if (!cue.on && open) {
            ranges.back().to = t;
            open = false;
        }
    }
    return ranges;
}

std::vector<MuteCue> set(const std::vector<MuteCue>& cues, const FaderTrack& track, double from,
                         std::optional<double> to, bool on, int fps) {
    const std::optional<bool> before = to ? state(*to, cues, track, fps) : std::nullopt;

    std::vector<MuteCue> result;
    for (const MuteCue& cue : cues) {
        const double t = FaderTimeline::seconds(cue.tc, fps);
        const bool inside = t >= from - sameTime && (!to || t <= *to + sameTime);
        if (cue.track != track || !inside) result.push_back(cue);
    }
    result.push_back(cueAt(from, track, on, fps));
    if (to) {
        // What the strip was at the end of the range comes back after it; nothing set: unmuted.
        const bool restored = before.value_or(false);
        if ((before || on) && restored != on) result.push_back(cueAt(*to, track, restored, fps));
    }

    // A cue that repeats its strip's state changes nothing; dropping it keeps the lanes clean.
    std::vector<MuteCue> cleaned;
    std::unordered_map<FaderTrack, bool> last;
    for (MuteCue& cue : MuteCue::sorted(std::move(result))) {
        const auto [it, first] = last.try_emplace(cue.track, cue.on);
        if (!first && it->second == cue.on) continue;
        it->second = cue.on;
        cleaned.push_back(std::move(cue));
    }
    return cleaned;
}

}  // namespace tickwell::MuteTimeline
