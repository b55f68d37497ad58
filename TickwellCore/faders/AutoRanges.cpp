#include "faders/AutoRanges.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "faders/CueRules.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderTimeline.hpp"
#include "faders/FrameTimes.hpp"
#include "faders/MuteTimeline.hpp"

namespace tickwell::AutoRanges {

namespace {

// Spans this short count as nothing; ends this close count as touching.
constexpr double shortest = 0.01;
constexpr double touching = 0.001;

double seconds(const Timecode& tc, int fps) { return FaderTimeline::seconds(tc, fps); }

double roundedToTenth(double value) { return std::round(value * 10) / 10; }

// The strips of a list, each once, in the order of their first element.
template <class OnStrip>
std::vector<FaderTrack> stripsOf(const std::vector<OnStrip>& list) {
    std::vector<FaderTrack> strips;
    std::unordered_set<FaderTrack> seen;
    for (const OnStrip& element : list) {
        if (seen.insert(element.track).second) strips.push_back(element.track);
    }
    return strips;
}

template <class OnStrip>
std::vector<OnStrip> onStrip(const std::vector<OnStrip>& list, const FaderTrack& track) {
    std::vector<OnStrip> strip;
    std::copy_if(list.begin(), list.end(), std::back_inserter(strip),
                 [&](const OnStrip& element) { return element.track == track; });
    return strip;
}

// Each strip's cues that play in its areas of the kind: those from half a frame before an area's
// start to half a frame before its end, after the cue that `entry` makes for an area that has no
// cue of its own at its start, and changed by `adjust`, which sees them together with that entry.
// In time order.
template <class Timed, class Entry, class Adjust>
std::vector<Timed> playInAreas(const std::vector<Timed>& cues, const std::vector<AutoRange>& areas, int fps, bool mute,
                               Entry entry, Adjust adjust) {
    const double half = FrameTimes::halfFrame(fps);
    std::vector<Timed> played;
    for (const FaderTrack& track : stripsOf(cues)) {
        const std::vector<Timed> strip = onStrip(cues, track);
        for (const Span& area : ranges(areas, track, fps, mute)) {
            std::vector<Timed> inside;
            bool cueAtStart = false;
            for (const Timed& cue : strip) {
                const double t = seconds(cue.tc, fps);
                if (t < area.from - half || t >= area.to - half) continue;
                cueAtStart = cueAtStart || std::abs(t - area.from) < half;
                inside.push_back(cue);
            }
            const std::optional<Timed> made = cueAtStart ? std::nullopt : entry(strip, track, area);
            adjust(inside, made, strip, track, area);
            if (made) played.push_back(*made);
            played.insert(played.end(), inside.begin(), inside.end());
        }
    }
    return CueRules::sorted(std::move(played));
}

// A cue that starts while the entry that began at `entered` still runs, and would take over from
// it, waits until the entry has brought the strip to its level and keeps its own end: a replay
// then passes through the level the entry heads for (its own first point) instead of starting
// the move from wherever the entry got to in a frame. A cue that ends within the entry is left
// as it is.
void waitForEntry(std::vector<FaderCue>& inside, double entered, int fps) {
    const double arrived = entered + entryFade;
    // The entry begins on a frame and lasts a whole or a half number of frames: rounding half
    // away from zero gives the first frame at or after its end.
    const Timecode after = FaderPoints::tc(arrived, fps);
    const double start = seconds(after, fps);
    for (FaderCue& cue : inside) {
        const double t = seconds(cue.tc, fps);
        const double end = t + cue.fade;
        if (t <= entered || t >= start || end <= arrived) continue;
        cue.tc = after;
        cue.fade = FaderCue::clampFade(end - start);
    }
}

}  // namespace

std::vector<Span> ranges(const std::vector<AutoRange>& areas, const FaderTrack& track, int fps, bool mute) {
    std::vector<Span> spans;
    for (const AutoRange& area : areas) {
        if (area.track != track || area.isMute() != mute) continue;
        const Span span{seconds(area.from, fps), seconds(area.to, fps)};
        if (span.to > span.from) spans.push_back(span);
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    return spans;
}

bool contains(const std::vector<AutoRange>& areas, const FaderTrack& track, double t, int fps, bool mute) {
    const std::vector<Span> spans = ranges(areas, track, fps, mute);
    return std::any_of(spans.begin(), spans.end(), [t](const Span& s) { return s.from <= t && t < s.to; });
}

bool covers(const std::vector<AutoRange>& areas, const FaderTrack& track, double from, double to, int fps, bool mute) {
    const std::vector<Span> spans = ranges(areas, track, fps, mute);
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span& s) { return s.from <= from + touching && to - touching <= s.to; });
}

std::vector<AutoRange> set(const std::vector<AutoRange>& areas, const FaderTrack& track, double from, double to,
                           bool add, int fps, bool mute) {
    if (std::isnan(from) || std::isnan(to)) return areas;
    const double lo = std::max(std::min(from, to), 0.0);
    // An area may end on the day's last frame; the day's end itself would wrap to 00:00:00:00 and
    // leave an area that ends before it starts.
    const double hi = std::min(std::max(from, to), FrameTimes::lastFrame(fps));
    std::vector<Span> existing = ranges(areas, track, fps, mute);

    std::vector<Span> pieces;
    if (add) {
        if (hi - lo <= shortest) return areas;
        existing.push_back({lo, hi});
        std::stable_sort(existing.begin(), existing.end(),
                         [](const Span& a, const Span& b) { return a.from < b.from; });
        for (const Span& span : existing) {
            if (!pieces.empty() && pieces.back().to + touching >= span.from) {
                pieces.back().to = std::max(pieces.back().to, span.to);
            } else {
                pieces.push_back(span);
            }
        }
    } else {
        for (const Span& span : existing) {
            if (lo >= span.to || span.from >= hi) {
                pieces.push_back(span);
                continue;
            }
            if (lo > span.from) pieces.push_back({span.from, lo});
            if (span.to > hi) pieces.push_back({hi, span.to});
        }
        std::erase_if(pieces, [](const Span& piece) { return piece.to - piece.from <= shortest; });
        // Overlapping stored areas can leave a cut piece ahead of a later start.
        std::stable_sort(pieces.begin(), pieces.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    }

    std::vector<AutoRange> result;
    std::copy_if(areas.begin(), areas.end(), std::back_inserter(result),
                 [&](const AutoRange& area) { return area.track != track || area.isMute() != mute; });
    for (const Span& piece : pieces) {
        result.emplace_back(track, FaderPoints::tc(piece.from, fps), FaderPoints::tc(piece.to, fps), mute);
    }
    return result;
}

std::vector<AutoRange> betweenPoints(const std::vector<AutoRange>& areas, const std::vector<FaderPoint>& points,
                                     int fps) {
    std::vector<AutoRange> faderAreas;
    std::copy_if(areas.begin(), areas.end(), std::back_inserter(faderAreas),
                 [](const AutoRange& area) { return !area.isMute(); });

    std::vector<AutoRange> clipped;
    for (const FaderTrack& track : stripsOf(faderAreas)) {
        std::optional<double> first;
        std::optional<double> last;
        for (const FaderPoint& point : points) {
            if (point.track != track) continue;
            const double t = seconds(point.tc, fps);
            first = std::min(first.value_or(t), t);
            last = std::max(last.value_or(t), t);
        }
        if (!first || *last - *first <= shortest) continue;
        for (const Span& span : ranges(faderAreas, track, fps, false)) {
            const double a = std::max(span.from, *first);
            const double b = std::min(span.to, *last);
            if (b - a > shortest) {
                clipped.emplace_back(track, FaderPoints::tc(a, fps), FaderPoints::tc(b, fps), false);
            }
        }
    }
    return clipped;
}

std::vector<FaderCue> playCues(const std::vector<FaderCue>& cues, const std::vector<AutoRange>& areas, int fps) {
    const double half = FrameTimes::halfFrame(fps);
    // The level of the strip's cue line at `t`; absent before the line starts.
    const auto lineLevel = [fps](const std::vector<FaderCue>& strip, const FaderTrack& track,
                                 double t) -> std::optional<double> {
        const std::optional<double> position = FaderTimeline::position(t, strip, track, fps);
        if (!position) return std::nullopt;
        return FaderPoints::levelFromPosition(*position);
    };

    const auto entry = [&](const std::vector<FaderCue>& strip, const FaderTrack& track,
                           const Span& area) -> std::optional<FaderCue> {
        const Timecode at = FaderPoints::tc(area.from, fps);
        // A fade that began before the area and still runs into it carries on towards its level.
        const auto before = std::find_if(strip.rbegin(), strip.rend(),
                                         [&](const FaderCue& cue) { return seconds(cue.tc, fps) < area.from - half; });
        if (before != strip.rend() && before->fade > 0) {
            const double fadeEnd = seconds(before->tc, fps) + before->fade;
            if (fadeEnd > area.from + entryFade) {
                return FaderCue(UUID::random(), at, track, before->level, roundedToTenth(fadeEnd - area.from),
                                "auto-start");
            }
        }
        std::optional<double> level = lineLevel(strip, track, area.from + entryFade);
        if (!level) level = lineLevel(strip, track, area.from);
        if (!level) return std::nullopt;
        return FaderCue(UUID::random(), at, track, *level, entryFade, "auto-start");
    };

    const auto adjust = [&](std::vector<FaderCue>& inside, const std::optional<FaderCue>& made,
                            const std::vector<FaderCue>& strip, const FaderTrack& track, const Span& area) {
        // Where the strip comes in with a fade of `entryFade`: when that fade begins.
        std::optional<double> entered;
        if (made && made->fade == entryFade) entered = seconds(made->tc, fps);
        for (FaderCue& cue : inside) {
            const double t = seconds(cue.tc, fps);
            if (cue.fade > 0 && t + cue.fade > area.to) {
                // The fade stops at the area's end, where the line has got to.
                cue.fade = FaderCue::clampFade(roundedToTenth(std::max(area.to - t, 0.0)));
                if (const std::optional<double> level = lineLevel(strip, track, area.to)) cue.level = *level;
            } else if (std::abs(t - area.from) < half && cue.fade < entryFade) {
                cue.fade = entryFade;
                entered = t;
            }
        }
        if (entered) waitForEntry(inside, *entered, fps);
    };

    return playInAreas(cues, areas, fps, false, entry, adjust);
}

std::vector<MuteCue> playMutes(const std::vector<MuteCue>& cues, const std::vector<AutoRange>& areas, int fps) {
    const auto entry = [fps](const std::vector<MuteCue>& strip, const FaderTrack& track,
                             const Span& area) -> std::optional<MuteCue> {
        const std::optional<bool> on = MuteTimeline::state(area.from, strip, track, fps);
        if (!on) return std::nullopt;
        return MuteCue{UUID::random(), FaderPoints::tc(area.from, fps), track, *on};
    };
    const auto unchanged = [](std::vector<MuteCue>&, const std::optional<MuteCue>&, const std::vector<MuteCue>&,
                              const FaderTrack&, const Span&) {};
    return playInAreas(cues, areas, fps, true, entry, unchanged);
}

}  // namespace tickwell::AutoRanges
