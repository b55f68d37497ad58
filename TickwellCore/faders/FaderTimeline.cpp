/*
 * Turns the cues of one track into a line of corners and reads positions off it. `shape` sorts the
 * cues and walks them once, carrying the latest fade along; `path` and `position` both build on
 * its result. Nothing is cached, so each call to `position` works the whole line out again.
 */
#include "faders/FaderTimeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "faders/FaderLaw.hpp"

namespace tickwell::FaderTimeline {

double seconds(const Timecode& tc, int fps) noexcept {
    const double perSecond = fps < 2 ? 1 : fps;
    return static_cast<double>(tc.h) * 3600 + static_cast<double>(tc.m) * 60 + tc.s + tc.f / perSecond;
}

Shape shape(const std::vector<FaderCue>& cues, const FaderTrack& track, int fps) {
    Shape shape;
    // The fade in progress: it started at `from` in position `fromPos` and reaches `toPos` at `end`.
    double from = 0;
    double end = 0;
    double fromPos = 0;
    double toPos = 0;
    bool first = true;
    for (const FaderCue& cue : FaderCue::sorted(cues)) {
        if (cue.track != track) continue;
        const double b = seconds(cue.tc, fps);
        const double p = FaderLaw::position(cue.level);
        if (first) {
            // The line starts where the first cue's fade has arrived.
            shape.points.push_back({b + cue.fade, p});
            shape.dots.push_back({cue.id, b + cue.fade, p, false});
            from = end = b + cue.fade;
            fromPos = toPos = p;
            first = false;
            continue;
        }
        double at = toPos;
        // A fade from 0.2 at 10 s to 0.6 at 14 s, cut by a cue at 11 s, has got to 0.2 + 0.4 * 1 /
        // 4 = 0.3.
        if (b < end) {
            // This cue cuts the previous fade short where it had got to.
            at = end - from > 0 ? fromPos + (toPos - fromPos) * std::max(b - from, 0.0) / (end - from) : toPos;
            // The last corner is the end of the fade being cut. It lies after `b`, so leaving it
            // would break the time order.
            shape.points.pop_back();
            // The cut cue keeps its end dot, moved to the place where the fade stopped.
            const auto lastEnd = std::find_if(shape.dots.rbegin(), shape.dots.rend(), [](const Dot& d) { return !d.start; });
            if (lastEnd != shape.dots.rend()) {
                lastEnd->t = b;
                lastEnd->pos = at;
            }
        }
        shape.points.push_back({b, at});
        // A cue without a fade that changes nothing gets no start dot. Nor does one whose start
        // falls on the previous dot, as it does after a cut, so two dots do not lie on top of each
        // other.
        if (cue.fade > 0 || std::abs(at - p) > 0.001) {
            const Dot& last = shape.dots.back();
            if (!(std::abs(last.t - b) <= 0.001 && std::abs(last.pos - at) <= 0.001)) {
                shape.dots.push_back({cue.id, b, at, true});
            }
        }
        shape.points.push_back({b + cue.fade, p});
        shape.dots.push_back({cue.id, b + cue.fade, p, false});
        from = b;
        end = b + cue.fade;
        fromPos = at;
        toPos = p;
    }
    return shape;
}

std::vector<Corner> path(const std::vector<FaderCue>& cues, const FaderTrack& track, int fps) {
    return shape(cues, track, fps).points;
}

std::optional<double> position(double t, const std::vector<FaderCue>& cues, const FaderTrack& track, int fps) {
    const std::vector<Corner> corners = path(cues, track, fps);
    // A not-a-number `t` compares false with everything and would otherwise fall through to the
    // last corner.
    if (corners.empty() || std::isnan(t) || t < corners.front().t) return std::nullopt;
    for (std::size_t k = 1; k < corners.size(); ++k) {
        const Corner& c0 = corners[k - 1];
        const Corner& c1 = corners[k];
        // The first segment that reaches `t` decides: with corners (8, 0.5), (10, 0.5) and (10,
        // 0.8), `t` = 10 gives 0.5.
        if (t <= c1.t) {
            const double span = c1.t - c0.t;
            return span > 0 ? c0.pos + (c1.pos - c0.pos) * (t - c0.t) / span : c1.pos;
        }
    }
    return corners.back().pos;
}

}  // namespace tickwell::FaderTimeline
