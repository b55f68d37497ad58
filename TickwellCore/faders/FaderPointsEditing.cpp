/*
 * Edits the point list by clearing a stretch of one strip, adding or changing points and sorting
 * the result by time. What the old line was is read from the untouched input, never from the list
 * being built, because clearing changes the line. The sort is stable, so for points on one frame
 * the order in which they are added shapes the step: the last added is the level that holds.
 * Moving limits the whole selection by one shared shift, while nudging works on levels alone and
 * does not sort.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FrameTimes.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell::FaderPoints {

namespace {

double seconds(const FaderPoint& point, int fps) { return FaderTimeline::seconds(point.tc, fps); }

// A level this close to the bottom is silence.
constexpr double silent = -143.95;
// Values this close count as one.
constexpr double sameValue = 0.05;

bool laterPointOn(const std::vector<FaderPoint>& points, const FaderTrack& track, double t, int fps) {
    return std::any_of(points.begin(), points.end(),
                       [&](const FaderPoint& p) { return p.track == track && seconds(p, fps) > t; });
}

// The list without the strip's points from `from` to `to`, both included.
std::vector<FaderPoint> withoutStretch(const std::vector<FaderPoint>& points, const FaderTrack& track, double from,
                                       double to, int fps) {
    std::vector<FaderPoint> kept;
    std::copy_if(points.begin(), points.end(), std::back_inserter(kept), [&](const FaderPoint& p) {
        const double t = seconds(p, fps);
        return p.track != track || t < from || t > to;
    });
    return kept;
}

FaderPoint newPoint(double t, const FaderTrack& track, double level, int fps) {
    return {UUID::random(), tc(t, fps), track, level};
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

std::vector<FaderPoint> replace(const std::vector<FaderPoint>& points, const FaderTrack& track, double from, double to,
                                const std::vector<FaderPoint>& with, int fps, std::optional<double> returnAfter) {
    // Points sit on whole frames while the edges are free times, so the margin catches a point on
    // the edge's nearest frame. At 25 fps, an edge at 2.01 s clears from 1.99 s and takes the
    // point at 2.00 s.
    const double half = FrameTimes::halfFrame(fps);
    const double end = returnAfter ? to + *returnAfter : to;
    std::vector<FaderPoint> result = withoutStretch(points, track, from - half, end + half, fps);
    result.insert(result.end(), with.begin(), with.end());
    // Back to the old line, where it goes on after the cleared stretch and the new points end off it.
    if (returnAfter && !with.empty() && laterPointOn(points, track, end + half, fps)) {
        // Read from the old points, since the result has already lost the stretch.
        const std::optional<double> back = position(end, points, track, fps);
        // The last element is taken as where the new points end, so they must come in time order.
        if (back && std::abs(FaderLaw::position(with.back().level) - *back) > 0.002) {
            result.push_back(newPoint(end, track, levelFromPosition(*back), fps));
        }
    }
    return sorted(std::move(result));
}

std::vector<FaderPoint> draw(const std::vector<FaderPoint>& points, const FaderTrack& track,
                             std::vector<StrokeSample> stroke, int fps) {
    // A sample without a time or position cannot be placed (and would upset the sort).
    std::erase_if(stroke, [](const StrokeSample& s) { return !std::isfinite(s.t) || !std::isfinite(s.pos); });
    if (stroke.empty()) return points;
    std::stable_sort(stroke.begin(), stroke.end(),
                     [](const StrokeSample& a, const StrokeSample& b) { return a.t < b.t; });
    const double t0 = stroke.front().t;
    const double p0 = stroke.front().pos;
    const double tEnd = stroke.back().t;
    const double half = FrameTimes::halfFrame(fps);

    std::vector<FaderPoint> drawn;
    // A single sample or a stroke shorter than 0.05 s counts as a click and gives one point at its
    // start.
    if (stroke.size() >= 2 && tEnd - t0 >= 0.05) {
        std::vector<FaderRecording::Point> samples;
        samples.reserve(stroke.size());
        // Times are made relative to the stroke's start for simplifying, and t0 is added back
        // below.
        for (const StrokeSample& s : stroke) samples.push_back({s.t - t0, levelFromPosition(s.pos)});
        for (const FaderRecording::Point& s : FaderRecording::simplify(samples, 0.012)) {
            drawn.push_back(newPoint(t0 + s.t, track, s.db, fps));
        }
    } else {
        drawn.push_back(newPoint(t0, track, levelFromPosition(p0), fps));
    }

    std::vector<FaderPoint> result = withoutStretch(points, track, t0 - half, tEnd + half, fps);
    // Steps from the old line into the stroke and, where the line goes on, back out of it.
    const std::optional<double> before = position(t0, points, track, fps);
    if (before && std::abs(*before - p0) > 0.005) {
        // Added before the drawn points, so on their shared frame the old level comes first and
        // the stroke's second. With the old line at 0.8 and a stroke starting at 0.5, that frame
        // holds 0 dB and then -15.9 dB.
        result.push_back(newPoint(t0, track, levelFromPosition(*before), fps));
    }
    result.insert(result.end(), drawn.begin(), drawn.end());
    // A single point gets no step back: the line runs from it straight to the strip's next point.
    if (drawn.size() >= 2) {
        const std::optional<double> after = position(tEnd, points, track, fps);
        // Without a later point there is nothing to go back to, and the stroke's last level holds
        // from there on.
        if (after && laterPointOn(points, track, tEnd, fps) &&
            std::abs(*after - FaderLaw::position(drawn.back().level)) > 0.005) {
            result.push_back(newPoint(tEnd, track, levelFromPosition(*after), fps));
        }
    }
    return sorted(std::move(result));
}

Inserted insert(const std::vector<FaderPoint>& points, const FaderTrack& track, double at, std::optional<double> pos,
                int fps) {
    double level = FaderLaw::minDB;
    // The given position counts just where the line has no value, which is before the strip's
    // first point or on an empty strip. A point put on the line leaves its shape as it was, apart
    // from rounding to 0.1 dB.
    if (const std::optional<double> onLine = position(at, points, track, fps)) {
        level = levelFromPosition(*onLine);
    } else if (pos && std::isfinite(*pos)) {
        level = levelFromPosition(*pos);
    }
    const FaderPoint point = newPoint(at, track, level, fps);

    std::vector<FaderPoint> result = points;
    // In a time-ordered list this puts the new point behind those of its strip on the same frame,
    // so its level is the one that holds there.
    const auto next = std::find_if(result.begin(), result.end(),
                                   [&](const FaderPoint& p) { return p.track == track && p.key() > point.key(); });
    result.insert(next, point);
    return {sorted(std::move(result)), point.id};
}

std::vector<FaderPoint> move(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& ids, double dt,
                             double dPos, int fps) {
    if (ids.empty()) return points;
    const auto selected = [&](const FaderPoint& p) { return ids.contains(p.id); };

    // The block may reach, but not pass, the nearest unselected point of a strip on either side,
    // and stays within the day.
    double lo = -std::numeric_limits<double>::infinity();
    // The selection shares one shift between these two limits, which keeps its spacing. With
    // selected points at 10 s and 12 s and unselected ones of the strip at 9 s and 15 s, the
    // limits are -1 and 3, so a wish for 5 s moves both by 3 s.
    double hi = std::numeric_limits<double>::infinity();
    const std::vector<FaderPoint> ordered = sorted(points);
    std::unordered_map<FaderTrack, double> lastFree;
    // Going forward, the last unselected point seen on a strip is the left neighbour that bounds
    // the selected ones after it.
    for (const FaderPoint& p : ordered) {
        const double t = seconds(p, fps);
        if (!selected(p)) {
            lastFree[p.track] = t;
            continue;
        }
        if (const auto free = lastFree.find(p.track); free != lastFree.end()) lo = std::max(lo, free->second - t);
        lo = std::max(lo, -t);
        hi = std::min(hi, FrameTimes::lastFrame(fps) - t);
    }
    std::unordered_map<FaderTrack, double> nextFree;
    // Going backward finds the right neighbours in the same way.
    for (auto p = ordered.rbegin(); p != ordered.rend(); ++p) {
        const double t = seconds(*p, fps);
        if (!selected(*p)) {
            nextFree[p->track] = t;
        } else if (const auto free = nextFree.find(p->track); free != nextFree.end()) {
            hi = std::min(hi, free->second - t);
        }
    }
    // A non-finite wish counts as no shift, since not-a-number would slip through the comparisons.
    const double shift = std::min(hi, std::max(finiteOrZero(dt), lo));
    const double travel = finiteOrZero(dPos);

    std::vector<FaderPoint> result = points;
    for (FaderPoint& p : result) {
        if (!selected(p)) continue;
        p.tc = tc(seconds(p, fps) + shift, fps);
        // Travel is limited point by point, unlike time: positions 0.95 and 0.8 moved by 0.1 end
        // at 1 and 0.9.
        p.level = levelFromPosition(std::clamp(FaderLaw::position(p.level) + travel, 0.0, 1.0));
    }
    return sorted(std::move(result));
}

std::vector<FaderPoint> nudge(std::vector<FaderPoint> points, const std::unordered_set<UUID>& ids, bool up) {
    // Pointers into the list, valid because nothing is added or removed before the return.
    std::vector<FaderPoint*> chosen;
    for (FaderPoint& p : points) {
        if (ids.contains(p.id)) chosen.push_back(&p);
    }
    if (chosen.empty()) return points;

    // Pans step in degrees, everything else in dB.
    const auto value = [](const FaderPoint& p) { return p.track.isPan() ? PanLaw::pan(p.level) : p.level; };
    // A pan has no silence; its lowest level codes a pan position like any other.
    const auto isSilent = [](const FaderPoint& p) { return !p.track.isPan() && p.level <= silent; };
    // Below the floor a level falls to silence.
    const auto floored = [](double db) { return db < nudgeFloor - sameValue ? FaderLaw::minDB : db; };

    const FaderPoint& first = *chosen.front();
    const double common = value(first);
    const bool oneValue = std::all_of(chosen.begin(), chosen.end(),
                                      [&](const FaderPoint* p) { return std::abs(value(*p) - common) <= sameValue; });

    std::vector<double> values;
    values.reserve(chosen.size());
    if (oneValue) {
        double target = 0;
        // Silence has no whole step next to it: up enters at the floor, down stays silent.
        if (isSilent(first)) {
            target = up ? nudgeFloor : FaderLaw::minDB;
        } else {
            const double whole = std::round(common);
            // A value this close to a whole step counts as on it, so the nudge is a full step and
            // not a tiny correction. Up from -12.02 gives -11, while up from -12.3 gives -12 and
            // down from it gives -13.
            if (std::abs(common - whole) < sameValue) {
                target = up ? whole + 1 : whole - 1;
            } else {
                target = up ? std::ceil(common) : std::floor(common);
            }
            if (!first.track.isPan()) target = floored(target);
        }
        values.assign(chosen.size(), target);
    } else {
        // Up by at most the room the highest point has left, so the differences stay.
        double step = up ? 1 : -1;
        if (up) {
            for (const FaderPoint* p : chosen) {
                // Silent points stay silent in a mixed selection, so they do not limit the step.
                if (isSilent(*p)) continue;
                const double room = p->track.isPan() ? PanLaw::range - value(*p) : FaderLaw::maxDB - p->level;
                // Levels of 9.5 and 3 dB both rise by 0.5; with one already at 10 dB, nothing
                // rises. The lower bound of 0 keeps a level above the top from turning the step
                // downwards.
                step = std::min(step, std::max(room, 0.0));
            }
        }
        for (const FaderPoint* p : chosen) {
            if (p->track.isPan()) {
                values.push_back(std::max(value(*p) + step, -PanLaw::range));
            } else {
                // Going down has no shared limit: a level that passes the floor falls to silence
                // by itself while the others keep stepping.
                values.push_back(isSilent(*p) ? FaderLaw::minDB : floored(p->level + step));
            }
        }
    }

    for (std::size_t i = 0; i < chosen.size(); ++i) {
        FaderPoint& p = *chosen[i];
        // Clamping matters for a single common value, which has no room check: 10 dB nudged up
        // aims at 11 and ends at 10.
        p.level = p.track.isPan() ? PanLaw::level(values[i]) : FaderLaw::clamp(values[i]);
    }
    return points;
}

std::optional<UUID> neighbour(const std::vector<FaderPoint>& points, const UUID& of, bool forward) {
    const auto found = std::find_if(points.begin(), points.end(), [&](const FaderPoint& p) { return p.id == of; });
    if (found == points.end()) return std::nullopt;
    // Neighbours are sought among the strip's own points in time order, since other strips' points
    // may lie between them in the list.
    std::vector<FaderPoint> strip;
    std::copy_if(points.begin(), points.end(), std::back_inserter(strip),
                 [&](const FaderPoint& p) { return p.track == found->track; });
    strip = sorted(std::move(strip));
    // This cannot fail, because the point found above is itself in the strip's copy.
    const auto at = std::find_if(strip.begin(), strip.end(), [&](const FaderPoint& p) { return p.id == of; });
    if (forward) {
        return at + 1 == strip.end() ? std::nullopt : std::optional<UUID>((at + 1)->id);
    }
    return at == strip.begin() ? std::nullopt : std::optional<UUID>((at - 1)->id);
}

}  // namespace tickwell::FaderPoints
