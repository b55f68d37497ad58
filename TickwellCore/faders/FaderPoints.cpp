/*
 * Derives lines, playable cues and new points from the flat point list. A line is the strip's
 * points in time order with levels turned into fader travel, and reading it interpolates between
 * two corners. Cues and points convert both ways, strip by strip, and a recorded hand move is
 * thinned, simplified and then placed on the show's time. The results depend on stable sorting:
 * where points share a frame, their list order decides which one holds.
 */
#include "faders/FaderPoints.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "faders/CueRules.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::FaderPoints {

namespace {

// The elements of each strip, strips in the order of their first element, elements in list order.
template <class OnStrip>
std::vector<std::pair<FaderTrack, std::vector<OnStrip>>> byStrip(const std::vector<OnStrip>& list) {
    std::vector<std::pair<FaderTrack, std::vector<OnStrip>>> groups;
    std::unordered_map<FaderTrack, std::size_t> group;
    for (const OnStrip& element : list) {
        // The group count before the insert is the index the new group gets, so the strips' order
        // does not depend on hashing.
        const auto [it, added] = group.try_emplace(element.track, groups.size());
        if (added) groups.emplace_back(element.track, std::vector<OnStrip>{});
        groups[it->second].second.push_back(element);
    }
    return groups;
}

double roundedToTenth(double db) { return std::round(db * 10) / 10; }

}  // namespace

Timecode tc(double seconds, int fps) noexcept {
    return FaderRecording::adding(Timecode{}, seconds > 0 ? seconds : 0, fps);
}

double levelFromPosition(double position) noexcept {
    return position <= 0 ? FaderLaw::minDB : roundedToTenth(FaderLaw::db(position));
}

std::vector<FaderPoint> sorted(std::vector<FaderPoint> points) { return CueRules::sorted(std::move(points)); }

std::vector<FaderPoint> cleaned(std::vector<FaderPoint> points) {
    // Dropping comes before clamping, because clamp would turn a non-finite level into silence and
    // the point would then pass as sane.
    std::erase_if(points, [](const FaderPoint& point) { return !point.isSane(); });
    for (FaderPoint& point : points) point.level = FaderLaw::clamp(point.level);
    CueRules::renewRepeatedIds(points);
    return sorted(std::move(points));
}

std::vector<Corner> line(const std::vector<FaderPoint>& points, const FaderTrack& track, int fps) {
    std::vector<Corner> corners;
    for (const FaderPoint& point : sorted(points)) {
        if (point.track == track) {
            corners.push_back({point.id, FaderTimeline::seconds(point.tc, fps), FaderLaw::position(point.level)});
        }
    }
    return corners;
}

std::optional<double> position(double t, const std::vector<FaderPoint>& points, const FaderTrack& track, int fps) {
    return position(t, line(points, track, fps));
}

std::optional<double> position(double t, const std::vector<Corner>& corners) {
    if (corners.empty() || std::isnan(t) || t < corners.front().t) return std::nullopt;
    // Looking for a strictly later corner makes the last of several at one time the left end. With
    // corners of 0.3 and 0.8 both at 2 s, the value at 2 s is 0.8.
    const auto after = std::find_if(corners.begin() + 1, corners.end(), [t](const Corner& c) { return c.t > t; });
    // After its last corner the line holds that corner's position.
    if (after == corners.end()) return corners.back().pos;
    const Corner& c0 = *(after - 1);
    const Corner& c1 = *after;
    const double span = c1.t - c0.t;
    return span > 0 ? c0.pos + (t - c0.t) * (c1.pos - c0.pos) / span : c1.pos;
}

std::vector<FaderCue> cues(const std::vector<FaderPoint>& points, int fps) {
    const double frame = 1.0 / (fps < 2 ? 1 : fps);
    std::vector<FaderCue> cues;
    for (const auto& [track, ofStrip] : byStrip(points)) {
        const std::vector<FaderPoint> p = sorted(ofStrip);
        // A jump sets the strip to its first level; nothing earlier tells where a fade would come
        // from.
        cues.emplace_back(p[0].id, p[0].tc, track, p[0].level, 0, "");
        // The frame of the strip's latest cue. The planner starts just the latest cue of a strip
        // passed on a frame, so a second one on the same frame would hide the first.
        std::int64_t lastKey = p[0].key();
        for (std::size_t i = 1; i < p.size(); ++i) {
            const FaderPoint& a = p[i - 1];
            const FaderPoint& b = p[i];
            // A skipped stretch leaves lastKey alone, so the next fade can start right at its own
            // point.
            if (std::abs(FaderLaw::position(a.level) - FaderLaw::position(b.level)) < 0.0005) continue;
            const double d = FaderTimeline::seconds(b.tc, fps) - FaderTimeline::seconds(a.tc, fps);
            Timecode start = a.tc;
            double fade = d;
            if (a.key() == lastKey) {
                // A cue of this strip already starts at a's frame: this one starts a frame later.
                if (d > 0) {
                    // The fade is shortened by the frame it waits, so it still arrives on time. At
                    // 25 fps, points at 1 s and 3 s give a jump at 1 s and a fade of 1.96 s from
                    // 1.04 s.
                    start = FaderRecording::adding(a.tc, frame, fps);
                    fade = std::max(d - frame, 0.0);
                } else {
                    // Both points lie on one frame: a jump there, which the stable sort keeps
                    // behind the earlier cue.
                    fade = 0;
                }
            }
            cues.emplace_back(b.id, start, track, b.level, fade, "");
            // Taken from the shifted start, not from a: if b lies one frame after a, the next fade
            // would start on this same frame and must be shifted too.
            lastKey = CueRules::key(start);
        }
    }
    return FaderCue::sorted(std::move(cues));
}

std::vector<FaderPoint> fromCues(const std::vector<FaderCue>& cues, int fps) {
    std::vector<FaderPoint> points;
    for (const auto& [track, ofStrip] : byStrip(cues)) {
        std::optional<FaderTimeline::Corner> last;
        for (const FaderTimeline::Corner& corner : FaderTimeline::path(ofStrip, track, fps)) {
            // Both time and position must match the last kept corner, so a vertical step, with two
            // positions at one time, survives.
            if (last && std::abs(corner.t - last->t) < 0.001 && std::abs(corner.pos - last->pos) < 0.0005) continue;
            points.emplace_back(UUID::random(), tc(corner.t, fps), track, levelFromPosition(corner.pos));
            last = corner;
        }
    }
    return sorted(std::move(points));
}

std::vector<FaderPoint> fromRecording(const Timecode& start, int fps, const FaderTrack& track,
                                      std::vector<FaderRecording::Point> samples) {
    // A sample without a time cannot be placed (and would upset the sort).
    std::erase_if(samples, [](const FaderRecording::Point& sample) { return !std::isfinite(sample.t); });
    std::stable_sort(samples.begin(), samples.end(),
                     [](const FaderRecording::Point& a, const FaderRecording::Point& b) { return a.t < b.t; });

    // Thinned to one sample per 20 ms: a later sample of the same slot replaces the last kept one,
    // except the first sample of the move.
    std::vector<FaderRecording::Point> kept;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A non-finite level is recorded as silence.
        const FaderRecording::Point sample{samples[i].t, FaderLaw::clamp(roundedToTenth(samples[i].db))};
        const bool sameSlot = i > 0 && std::floor(samples[i].t / 0.02) == std::floor(samples[i - 1].t / 0.02);
        // Two kept samples are needed before one is replaced, which protects the first. Samples at
        // 0, 5, 12, 25 and 38 ms leave those at 0, 12 and 38 ms.
        if (sameSlot && kept.size() >= 2) {
            kept.back() = sample;
        } else {
            kept.push_back(sample);
        }
    }

    const std::vector<FaderRecording::Point> simple = FaderRecording::simplify(kept, 0.008);
    if (simple.size() < 2) return {};
    // Compared in steps of 0.1 dB, so a fader resting between -10.02 and -9.98 dB has not moved.
    const double firstLevel = roundedToTenth(simple.front().db);
    const bool moved = std::any_of(simple.begin(), simple.end(), [&](const FaderRecording::Point& sample) {
        return roundedToTenth(sample.db) != firstLevel;
    });
    if (!moved) return {};

    // Sample times count from the start of the recording; this places them on the show's time.
    const double base = FaderTimeline::seconds(start, fps);
    std::vector<FaderPoint> points;
    points.reserve(simple.size());
    for (const FaderRecording::Point& sample : simple) {
        points.emplace_back(UUID::random(), tc(base + sample.t, fps), track, sample.db);
    }
    return points;
}

}  // namespace tickwell::FaderPoints
