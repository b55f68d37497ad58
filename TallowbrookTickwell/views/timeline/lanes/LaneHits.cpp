/*
 * Finds what lies under a place in the lanes area by turning times and levels into view points and
 * measuring from there. The tests look up the lane at y first, and the mute strip then decides
 * whether they deal with the fader region or the mute row. The tests on the selection box share
 * one rectangle, from selectionBar, and name the lane's first selected point as the one to drag
 * by. An area edge takes two steps: areaEdgeHit picks it by x, and edgeRect gives the grip whose
 * height the caller checks.
 */
#include "views/timeline/lanes/LaneHits.hpp"

#include <algorithm>
#include <cmath>

#include "faders/AutoRanges.hpp"
#include "faders/MuteTimeline.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"

namespace tickwell {

// Keeps references, not copies, so the view state, the automation and the lines must all outlive
// this object.
LaneHits::LaneHits(const TimelineViewState& state, const AutomationState& automation, const LaneLines& lines, int fps)
    : state_(state), automation_(automation), lines_(lines), fps_(fps) {}

double LaneHits::x(double t) const { return TimeWindow::xAtTime(state_.window, t); }

double LaneHits::t(double x) const { return TimeWindow::timeAtX(state_.window, x); }

// Gives a copy of the band, which stays valid after the layout is gone, or nothing when the track
// has no lane in it.
std::optional<LaneBand> LaneHits::laneOf(const FaderTrack& track, const std::vector<LaneBand>& lay) {
    const auto found = std::find_if(lay.begin(), lay.end(), [&](const LaneBand& b) { return b.track == track; });
    if (found == lay.end()) return std::nullopt;
    return *found;
}

// Keeps the best point so far while walking the line. Distances less than 0.5 pt apart tie, and a
// tie goes to the selected point: a selected one at 4.3 pt beats an unselected one at 4.0. If
// neither or both are selected, the earlier on the line stays.
std::optional<LaneHits::Dot> LaneHits::dotHit(double x, double y, const std::vector<LaneBand>& lay) const {
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane || LaneGeometry::inMuteStrip(*lane, y)) return std::nullopt;
    const std::vector<FaderPoints::Corner>& line = lines_.line(lane->track);
    if (line.empty()) return std::nullopt;
    // Only points less than 9.5 pt away can be hit or tie with one that is: the others are
    // passed over on their x alone.
    const std::unordered_set<UUID>& selected = state_.selection.selectedDots;
    const FaderPoints::Corner* best = nullptr;
    double bestD = 0;
    for (const FaderPoints::Corner& e : line) {
        const double dx = this->x(e.t) - x;
        if (!(std::abs(dx) < 9.5)) continue;
        const double d = std::hypot(dx, LaneGeometry::y(*lane, e.pos) - y);
        if (!(d < 9.5)) continue;
        const bool replaces =
            !best || (std::abs(d - bestD) < 0.5 ? selected.contains(e.id) && !selected.contains(best->id) : d < bestD);
        if (replaces) {
            best = &e;
            bestD = d;
        }
    }
    if (!best) return std::nullopt;
    if (!(bestD < 9)) return std::nullopt;
    return Dot{best->id, lane->track};
}

std::vector<HoverTarget> LaneHits::targetsHit(double x, double y, const std::vector<LaneBand>& lay) const {
    std::vector<HoverTarget> targets;
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane) return targets;
    const double time = t(x);
    const bool mute = LaneGeometry::inMuteStrip(*lane, y);
    if (mute) {
        for (const MuteTimeline::Range& span : MuteTimeline::mutedRanges(automation_.muteCues, lane->track, fps_)) {
            // A muted span without an end runs on, so it holds every time from its start.
            if (span.from <= time && (!span.to || time <= *span.to)) {
                targets.emplace_back(HoverMute{lane->track, span.from, span.to});
                break;
            }
        }
    }
    for (const AutoRanges::Span& area : AutoRanges::ranges(automation_.faderSetup.autoRanges, lane->track, fps_, mute)) {
        if (area.from <= time && time < area.to) {
            targets.emplace_back(HoverArea{lane->track, area.from, area.to, mute});
            break;
        }
    }
    return targets;
}

// Compares both ends of each area in x only, whatever the height within the row. An edge has to be
// strictly nearer to replace the candidate, so of two at the same distance the one considered
// first stays, and a left end is considered before its right.
std::optional<AreaEdge> LaneHits::areaEdgeHit(double x, double y, const std::vector<LaneBand>& lay) const {
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane) return std::nullopt;
    const bool mute = LaneGeometry::inMuteStrip(*lane, y);
    std::optional<AreaEdge> candidate;
    double nearest = 0;
    auto consider = [&](const AutoRanges::Span& area, bool left) {
        const double d = std::abs(this->x(left ? area.from : area.to) - x);
        if (d < 6 && (!candidate || d < nearest)) {
            candidate = AreaEdge{lane->track, mute, area.from, area.to, left};
            nearest = d;
        }
    };
    for (const AutoRanges::Span& area : AutoRanges::ranges(automation_.faderSetup.autoRanges, lane->track, fps_, mute)) {
        consider(area, true);
        consider(area, false);
    }
    return candidate;
}

// The count of two covers all lanes, so a lane with a single selected point still gets a bar, 12
// pt wide. Points at x 100 and 160 give a bar from 94 to 166, 6 pt beyond each.
std::optional<ViewRect> LaneHits::selectionBar(const LaneBand& lane) const {
    if (state_.selection.selectedDots.size() < 2) return std::nullopt;
    const std::vector<FaderPoints::Corner>& line = lines_.line(lane.track);
    const auto selected = [&](const FaderPoints::Corner& c) { return state_.selection.selectedDots.contains(c.id); };
    // The first selected point from the front and the last from the back.
    const auto first = std::find_if(line.begin(), line.end(), selected);
    if (first == line.end()) return std::nullopt;
    const auto last = std::find_if(line.rbegin(), line.rend(), selected);
    const double xMin = x(first->t);
    const double xMax = x(last->t);
    return ViewRect{xMin - 6, lane.top + 2, std::max(xMax - xMin + 12, 12.0), lane.h - lane.strip - 4};
}

namespace {

std::optional<UUID> firstSelected(const std::vector<FaderPoints::Corner>& line, const std::unordered_set<UUID>& selected) {
    const auto found = std::find_if(line.begin(), line.end(), [&](const auto& c) { return selected.contains(c.id); });
    if (found == line.end()) return std::nullopt;
    return found->id;
}

}  // namespace

std::optional<LaneHits::BarEdge> LaneHits::selectionBarHit(double x, double y, const std::vector<LaneBand>& lay) const {
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane) return std::nullopt;
    const std::optional<ViewRect> bar = selectionBar(*lane);
    if (!bar || !(std::abs(y - bar->y) < 7) || x < bar->x || x > bar->x + bar->width) return std::nullopt;
    const std::optional<UUID> id = firstSelected(lines_.line(lane->track), state_.selection.selectedDots);
    if (!id) return std::nullopt;
    return BarEdge{*lane, *id};
}

// The strip is ruled out first because the grown box reaches into it: the bar ends 2 pt above the
// strip, so growing it by 6 goes 4 pt past the strip's top.
std::optional<UUID> LaneHits::selectionBarGrab(double x, double y, const std::vector<LaneBand>& lay) const {
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane || LaneGeometry::inMuteStrip(*lane, y)) return std::nullopt;
    const std::optional<ViewRect> bar = selectionBar(*lane);
    if (!bar) return std::nullopt;
    const ViewRect grown{bar->x, bar->y - 6, bar->width, bar->height + 12};
    if (!grown.contains({x, y})) return std::nullopt;
    return firstSelected(lines_.line(lane->track), state_.selection.selectedDots);
}

std::optional<LaneHits::Ghost> LaneHits::addGhostHit(double x, double y, const std::vector<LaneBand>& lay) const {
    if (state_.tools.drawMode || state_.tools.freeMode) return std::nullopt;
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane || LaneGeometry::inMuteStrip(*lane, y)) return std::nullopt;
    if (dotHit(x, y, lay)) return std::nullopt;
    // Where the lane has a line, the ghost sits on it however far the mouse is above or below;
    // without one it follows the mouse height.
    const std::optional<double> pos = lines_.position(lane->track, t(x));
    if (pos) return Ghost{*lane, x, LaneGeometry::y(*lane, *pos), true};
    return Ghost{*lane, x, y, false};
}

std::optional<ViewRect> LaneHits::edgeRect(const AreaEdge& edge, const std::vector<LaneBand>& lay) const {
    const std::optional<LaneBand> lane = laneOf(edge.track, lay);
    if (!lane) return std::nullopt;
    const double ex = x(edge.left ? edge.from : edge.to);
    if (edge.mute) return ViewRect{ex - 6, lane->top + lane->h - lane->strip, 12, lane->strip};
    // Half the fader region, up to 24 pt: a 40 pt region gives a grip of 20, an 84 pt region one
    // of 24.
    const double b = std::min((lane->h - lane->strip) * 0.5, 24.0);
    return ViewRect{ex - 6, lane->top + lane->h - lane->strip - b, 12, b};
}

}  // namespace tickwell
