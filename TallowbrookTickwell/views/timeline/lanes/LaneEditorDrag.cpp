// Choosing what a press in the lanes area does, and carrying it out on every event of the drag.
#include <algorithm>
#include <cmath>

#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/FrameTimes.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineLists.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"
#include "views/timeline/lanes/LaneReadout.hpp"

namespace tickwell {

// Chooses the kind of drag once, then lets updateDrag carry it out on each event. A press outside
// the lanes is marked inert; one that is not yet anything keeps an empty kind, so the next event
// asks again.
void LaneEditor::dragChanged(const DragValue& value, const std::vector<LaneBand>& lay) {
    state_.focused = true;
    model_.holdFaderEditing();
    const ModifierKeys keys = keys_.current();
    if (!state_.drag.kind && !chooseDrag(value, lay, keys)) return;
    if (!updateDrag(value, lay, keys)) return;
    state_.drag.lastDragLocal = value.location;
    if (std::holds_alternative<RubberDrag>(*state_.drag.kind) || std::holds_alternative<MuteDrag>(*state_.drag.kind) ||
        std::holds_alternative<FreeDrag>(*state_.drag.kind)) {
        model_.startAutoScroll(lay);
    }
}

// Tries the candidates in order of priority: area edge, area tool, mute strip, draw tool, then
// choosePlain. They are judged by where the press began, so a choice made on a later event still
// concerns the same spot.
bool LaneEditor::chooseDrag(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys) {
    const ViewPoint s = value.start;
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(s.y, lay);
    // A new press owes no undo step yet. choosePlain sets this for drags that may still turn out
    // to be clicks, and the step is recorded at the first real change.
    undoOwed_ = false;
    if (!lane) {
        state_.drag.kind = InertDrag{};
        return false;
    }
    const LaneHits hit = hits();
    // With no tool on, a point under the press wins over an area edge; with the area tool the edge
    // wins; in draw mode edges cannot be grabbed.
    if (!state_.tools.drawMode && (state_.tools.freeMode || !hit.dotHit(s.x, s.y, lay))) {
        const std::optional<AreaEdge> edge = hit.areaEdgeHit(s.x, s.y, lay);
        if (edge) {
            const std::optional<ViewRect> grip = hit.edgeRect(*edge, lay);
            // areaEdgeHit measures in x alone, so the height is checked here, against the grip
            // grown by 2 pt. In an 80 pt fader region the grip is the lowest 24 pt; a press 30 pt
            // above the region's bottom goes on to the other choices.
            if (grip && ViewRect{grip->x - 2, grip->y - 2, grip->width + 4, grip->height + 4}.contains(s)) {
                state_.drag.kind = AreaEdgeDrag{*edge, model_.automation().faderSetup.autoRanges};
                state_.tools.follow = false;
                state_.hover.edge = *edge;
                return true;
            }
        }
    }
    const double t = timeAt(s.x);
    if (state_.tools.freeMode) {
        // The span starts empty, with both ends at the press, and updateFree moves only the
        // second. Alt clears instead of painting. The row, mute or fader, is settled here for the
        // whole drag.
        state_.drag.freePaint = TimelineViewState::FreePaint{selectedOr(lane->track), t, t, !keys.alt,
                                                        LaneGeometry::inMuteStrip(*lane, s.y)};
        state_.drag.rubberFreeStart = lane->track;
        state_.drag.kind = FreeDrag{};
        state_.tools.follow = false;
        return true;
    }
    // Tested before draw mode, so a press in the strip paints mutes with the pen on as well. The
    // cues are not touched until endMute.
    if (LaneGeometry::inMuteStrip(*lane, s.y)) {
        state_.drag.kind = MuteDrag{lane->track, !keys.alt};
        state_.drag.mutePaint = TimelineViewState::MutePaint{t, t, !keys.alt};
        state_.tools.follow = false;
        return true;
    }
    if (state_.tools.drawMode) {
        state_.drag.kind = DrawDrag{lane->track};
        state_.drag.drawTrack = lane->track;
        state_.drag.drawPts.clear();
        return true;
    }
    return choosePlain(value, *lane, lay, keys);
}

// Sorts out a press with no tool on, specific targets first. False leaves the kind empty: the
// press either passes 4 pt on a later event and becomes a rubber band, or ends as a click.
bool LaneEditor::choosePlain(const DragValue& value, const LaneBand& lane, const std::vector<LaneBand>& lay,
                             const ModifierKeys& keys) {
    const ViewPoint s = value.start;
    const LaneHits hit = hits();
    const std::optional<LaneHits::Dot> dot = hit.dotHit(s.x, s.y, lay);
    // Alt or Ctrl makes the whole selection box a handle, not just its top edge. This comes before
    // the wave branch, which would otherwise take an Alt press inside the box.
    if ((keys.alt || keys.ctrl) && !dot) {
        if (const std::optional<UUID> grab = hit.selectionBarGrab(s.x, s.y, lay)) {
            undoOwed_ = true;
            state_.drag.justCreated = false;
            beginPointsDrag(*grab);
            state_.drag.boxDrag = true;
            return true;
        }
    }
    if (keys.alt && !dot && !hit.selectionBarHit(s.x, s.y, lay)) {
        std::vector<AudioWave> moving;
        for (const AudioWave& wave : model_.levels().audioWaves) {
            if (waveMoves(wave, keys.shift, lane.track)) moving.push_back(wave);
        }
        std::unordered_map<UUID, double> orig;
        for (const auto& [id, start] : TimelineLists::waveStarts(moving)) orig[id] = start;
        if (!orig.empty()) {
            undoOwed_ = true;
            state_.drag.kind = WaveMoveDrag{std::move(orig)};
            state_.tools.follow = false;
            return true;
        }
    }
    if (const std::optional<LaneHits::BarEdge> edge = hit.selectionBarHit(s.x, s.y, lay)) {
        undoOwed_ = true;
        state_.drag.justCreated = false;
        beginPointsDrag(edge->id);
        // edgeDrag makes updatePoints keep the times, even with Alt held; boxDrag tells endPoints
        // that the press was on the box and not on a point.
        state_.drag.edgeDrag = true;
        state_.drag.boxDrag = true;
        return true;
    }
    if (dot) {
        undoOwed_ = true;
        state_.drag.justCreated = false;
        const bool adds = keys.shift || keys.ctrl;
        // A press on a point already selected leaves the selection alone, so the group can be
        // dragged by it; endPoints narrows it if the press ends as a click.
        if (!state_.selection.selectedDots.contains(dot->id)) {
            if (adds) state_.selection.selectedDots.insert(dot->id);
            else state_.selection.selectedDots = {dot->id};
        }
        state_.selection.dotCursor = dot->id;
        if (!adds) state_.selection.dotAnchor = dot->id;
        beginPointsDrag(dot->id);
        return true;
    }
    const double t = timeAt(s.x);
    const std::optional<double> pos = lines_.position(lane.track, t);
    // A double-click less than 14 pt from the line adds a point and starts dragging it in the same
    // press. The insertion is already a change, so its undo step is recorded at once and undoOwed_
    // stays false.
    if (pos && std::abs(LaneGeometry::y(lane, *pos) - s.y) < 14 && isDoubleClick(s.x, s.y) && !keys.ctrl) {
        state_.drag.lastCanvasClick.reset();
        model_.pushUndo();
        FaderPoints::Inserted inserted = FaderPoints::insert(model_.automation().faderPoints, lane.track,
                                                             std::min(t, FrameTimes::lastFrame(fps())), std::nullopt, fps());
        commitPoints(std::move(inserted.points));
        state_.selection.selectedDots = {inserted.id};
        state_.selection.dotCursor = inserted.id;
        state_.selection.dotAnchor = inserted.id;
        state_.drag.justCreated = true;
        beginPointsDrag(inserted.id);
        return true;
    }
    if (value.distance() > 4) {
        state_.drag.kind = RubberDrag{keys.shift || keys.ctrl};
        state_.tools.follow = false;
        return true;
    }
    return false;
}

bool LaneEditor::updateDrag(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys) {
    const ViewPoint l = value.location;
    Drag& drag = *state_.drag.kind;
    if (const auto* draw = std::get_if<DrawDrag>(&drag)) {
        const std::optional<LaneBand> lane = LaneHits::laneOf(draw->track, lay);
        if (!lane) return false;
        const double t = timeAt(l.x);
        // Moving the pen back in time takes back what was drawn ahead of it.
        if (!state_.drag.drawPts.empty() && t >= state_.drag.drawPts.front().t) {
            // Samples at 1.0, 1.2 and 1.4 s become 1.0 and 1.1 when the pen returns to 1.1. Left
            // of the first sample nothing is erased, so a stroke drawn leftwards is kept, and
            // endDraw puts it in order.
            std::erase_if(state_.drag.drawPts, [t](const TimelineViewState::DrawSample& s) { return s.t >= t; });
        }
        state_.drag.drawPts.push_back({t, LaneGeometry::pos(*lane, l.y)});
        state_.hover.readout = TimelineViewState::Readout{l, readoutText(lay, l.x, l.y)};
        return true;
    }
    if (const auto* points = std::get_if<PointsDrag>(&drag)) return updatePoints(*points, value, lay, keys);
    if (std::holds_alternative<RubberDrag>(drag)) {
        // The first corner is set once and held as a time, so it keeps its place in the show when
        // the window scrolls during the drag.
        if (!state_.drag.rubberA) state_.drag.rubberA = TimelineViewState::RubberCorner{timeAt(value.start.x), value.start.y};
        state_.drag.rubberB = TimelineViewState::RubberCorner{timeAt(l.x), l.y};
        return true;
    }
    if (std::holds_alternative<MuteDrag>(drag)) {
        if (state_.drag.mutePaint) state_.drag.mutePaint->to = timeAt(l.x);
        state_.hover.readout = TimelineViewState::Readout{l, LaneReadout::clockText(timeAt(l.x))};
        return true;
    }
    if (const auto* waves = std::get_if<WaveMoveDrag>(&drag)) {
        updateWaves(*waves, value);
        return true;
    }
    if (const auto* edge = std::get_if<AreaEdgeDrag>(&drag)) {
        updateEdge(*edge, value);
        return true;
    }
    if (std::holds_alternative<FreeDrag>(drag)) {
        updateFree(value, lay);
        return true;
    }
    return true;  // pan and inert drags change nothing here
}

// Works from drag.base and the whole distance dragged, not from the previous event, so the steps
// of a long drag do not add up errors.
bool LaneEditor::updatePoints(const PointsDrag& drag, const DragValue& value, const std::vector<LaneBand>& lay,
                              const ModifierKeys& keys) {
    const auto grabbed = std::find_if(drag.base.begin(), drag.base.end(), [&](const FaderPoint& p) { return p.id == drag.grab; });
    if (grabbed == drag.base.end()) return false;
    const std::optional<LaneBand> lane = LaneHits::laneOf(grabbed->track, lay);
    if (!lane) return false;
    if (!state_.drag.pointMoved) {
        // Under 5 pt the press may still be a click. After that the threshold no longer counts,
        // and the undo step is recorded before the first commit, while the points are untouched.
        if (value.distance() < 5) return false;
        state_.drag.pointMoved = true;
        pushOwedUndo();
    }
    // A single point moves freely: Alt holds its level, Shift or Ctrl its time. Two or more move
    // in level only, or with Alt in time only. Alt together with Shift holds both, so nothing
    // moves.
    const bool levelLocked = keys.alt && !state_.drag.edgeDrag;
    const bool timeKept = keys.shift || keys.ctrl || state_.drag.edgeDrag || (drag.ids.size() >= 2 && !levelLocked);
    // Width over span is the scale in points per second: 1000 pt showing 20 s gives 50, so a dx of
    // 25 is 0.5 s.
    const double dt = timeKept ? 0 : value.dx() / (state_.window.width / state_.window.span);
    const double dPos = levelLocked ? 0 : -value.dy() / LaneGeometry::travel(*lane);
    commitPoints(FaderPoints::move(drag.base, drag.ids, dt, dPos, fps()));
    const std::vector<FaderPoint>& now = model_.automation().faderPoints;
    const auto moved = std::find_if(now.begin(), now.end(), [&](const FaderPoint& p) { return p.id == drag.grab; });
    if (moved != now.end()) {
        state_.hover.readout = TimelineViewState::Readout{
            value.location, LaneReadout::levelText(moved->track, moved->level, isEstonian()) + "  " + moved->tc.text(false)};
    }
    return true;
}

// Sets each start from its value at the press plus the whole distance. The readout names the
// earliest of the moved waves, limited to 0.
void LaneEditor::updateWaves(const WaveMoveDrag& drag, const DragValue& value) {
    const double dt = value.dx() / (state_.window.width / state_.window.span);
    if (dt != 0) pushOwedUndo();
    for (const auto& [id, start] : drag.orig) model_.setAudioWaveStart(id, start + dt);
    if (drag.orig.empty()) return;
    double first = drag.orig.begin()->second;
    for (const auto& entry : drag.orig) first = std::min(first, entry.second);
    const Timecode at = FaderRecording::adding(Timecode{}, std::max(0.0, first + dt), fps());
    state_.hover.readout =
        TimelineViewState::Readout{value.location, localized<std::string>("start ", "algus ") + at.text(false)};
}

// Takes the grabbed area out of the areas kept at the press, then sets it with its new bounds;
// setting alone could not shorten it. Beginning from that base also gives back a neighbour the
// edge covered a moment ago. At least 0.1 s remains: the left edge of 10 to 14 s, dragged to 15,
// stops at 13.9.
void LaneEditor::updateEdge(const AreaEdgeDrag& drag, const DragValue& value) {
    const AreaEdge& edge = drag.edge;
    const double t = timeAt(value.location.x);
    const double from = edge.left ? std::max(0.0, std::min(t, edge.to - 0.1)) : edge.from;
    const double to = edge.left ? edge.to : std::max(t, edge.from + 0.1);
    std::vector<AutoRange> areas = AutoRanges::set(drag.base, edge.track, edge.from, edge.to, false, fps(), edge.mute);
    areas = AutoRanges::set(areas, edge.track, from, to, true, fps(), edge.mute);
    if (areas != model_.automation().faderSetup.autoRanges) {
        FaderSetup setup = model_.automation().faderSetup;
        setup.autoRanges = std::move(areas);
        model_.setFaderSetup(std::move(setup));
    }
    state_.hover.edge = AreaEdge{edge.track, edge.mute, from, to, edge.left};
    state_.selection.selectedFree.clear();
    state_.hover.readout = TimelineViewState::Readout{value.location, LaneReadout::clockText(edge.left ? from : to)};
}

void LaneEditor::updateFree(const DragValue& value, const std::vector<LaneBand>& lay) {
    if (state_.drag.freePaint) {
        const std::optional<LaneBand> start = LaneLayout::laneAtY(value.start.y, lay);
        const std::optional<LaneBand> current = LaneLayout::laneAtY(value.location.y, lay);
        const std::vector<FaderTrack> lanes = LaneLayout::lanes(model_.automation());
        const auto a = start ? std::find(lanes.begin(), lanes.end(), start->track) : lanes.end();
        const auto b = current ? std::find(lanes.begin(), lanes.end(), current->track) : lanes.end();
        // On another lane than the press, the lanes from one to the other are painted in layout
        // order, both included: a drag from the third up to the first takes all three. Otherwise
        // the tracks go back to those chosen at the press.
        if (a != lanes.end() && b != lanes.end() && a != b) {
            state_.drag.freePaint->tracks.assign(std::min(a, b), std::max(a, b) + 1);
        } else if (start) {
            state_.drag.freePaint->tracks = selectedOr(start->track);
        }
        state_.drag.freePaint->to = timeAt(value.location.x);
    }
    state_.hover.readout = TimelineViewState::Readout{value.location, LaneReadout::clockText(timeAt(value.location.x))};
}

}  // namespace tickwell
