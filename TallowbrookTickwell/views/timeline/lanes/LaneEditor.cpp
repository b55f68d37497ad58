/*
 * Tracks the mouse over the lanes and holds the helpers that the drags share. Each hover event
 * stores the mouse position and layout first, then derives the ghost point, the hovered point,
 * targets and edge, the mouse cursor and the readout from them. Hit tests go through hits(), which
 * brings the cached lines up to date before use. While a drag is running, hover changes nothing.
 * Undo steps for a press are owed at first and recorded by pushOwedUndo, or dropped by finishDrag.
 */
#include "views/timeline/lanes/LaneEditor.hpp"

#include <cmath>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/lanes/LaneReadout.hpp"

namespace tickwell {

double LaneEditor::DragValue::distance() const { return std::hypot(dx(), dy()); }

LaneEditor::LaneEditor(TimelineModel& model, TimelineViewState& state, const ModifierSource& keys, LanesFrame& frame)
    : model_(model), state_(state), keys_(keys), frame_(frame) {}

int LaneEditor::fps() const { return model_.fps(); }

// Updates lines_ before handing it to the hit tests, so code that reads lines_ directly must have
// called this first in the same event.
LaneHits LaneEditor::hits() {
    const int rate = fps();
    lines_.update(model_.automation().faderPoints, model_.timelineRev(), rate);
    return LaneHits(state_, model_.automation(), lines_, rate);
}

double LaneEditor::timeAt(double x) const { return TimeWindow::timeAtX(state_.window, x); }

namespace {

// Writes `value` into `field` only when it differs, so that unchanged hover state is never
// reported as a change.
template <class T>
void assign(T& field, T value) {
    if (!(field == value)) field = std::move(value);
}

// Grows the rectangle on all four sides: x 100 and width 4 with a grow of 2 becomes x 98 and width
// 8. Without a rectangle nothing is hit.
bool grownContains(const std::optional<ViewRect>& rect, double grow, ViewPoint p) {
    if (!rect) return false;
    const ViewRect grown{rect->x - grow, rect->y - grow, rect->width + 2 * grow, rect->height + 2 * grow};
    return grown.contains(p);
}

}  // namespace

void LaneEditor::hover(std::optional<ViewPoint> at, const std::vector<LaneBand>& lay) {
    if (state_.drag.kind) return;
    if (!at) {
        state_.mouse.p.reset();
        if (state_.hover.addGhost) state_.hover.addGhost.reset();
        if (state_.hover.dot) state_.hover.dot.reset();
        if (state_.hover.edge) state_.hover.edge.reset();
        if (state_.hover.readout) state_.hover.readout.reset();
        return;
    }
    state_.mouse.p = *at;
    state_.mouse.lay = lay;
    // Comes after the mouse position and layout are stored, since the ghost is worked out from
    // those two and not from arguments.
    updateAddGhost(keys_.current().ctrl);
    const LaneHits hit = hits();
    std::optional<UUID> dot;
    if (!state_.tools.drawMode && !state_.tools.freeMode) {
        if (const std::optional<LaneHits::Dot> found = hit.dotHit(at->x, at->y, lay)) dot = found->id;
    }
    assign(state_.hover.dot, dot);
    assign(state_.hover.targets, hit.targetsHit(at->x, at->y, lay));
    std::optional<AreaEdge> edge;
    // Under the plain tool a point beneath the mouse wins over an area edge, so hover.dot must be
    // set by now. The area tool looks for edges regardless, and the Draw tool never does.
    if (!state_.tools.drawMode && (state_.tools.freeMode || !state_.hover.dot)) edge = hit.areaEdgeHit(at->x, at->y, lay);
    assign(state_.hover.edge, edge);

    using Cursor = LanesFrame::Cursor;
    Cursor cursor = Cursor::arrow;
    // A hovered edge alone does not change the cursor; the mouse must also be within 2 of the
    // edge's rectangle.
    if (edge && grownContains(hit.edgeRect(*edge, lay), 2, *at)) {
        cursor = Cursor::resizeLeftRight;
    } else if (!state_.tools.drawMode && !state_.tools.freeMode && hit.selectionBarHit(at->x, at->y, lay)) {
        cursor = Cursor::resizeUpDown;
    }
    frame_.setLanesCursor(cursor);

    if (state_.tools.drawMode) {
        state_.hover.readout = TimelineViewState::Readout{*at, readoutText(lay, at->x, at->y)};
    } else if (state_.hover.readout) {
        state_.hover.readout.reset();
    }
}

void LaneEditor::updateAddGhost(bool commandDown) {
    std::optional<ViewPoint> ghost;
    // Releasing Ctrl, starting a drag or leaving the lanes each leaves the ghost empty, which
    // clears the one shown.
    if (commandDown && !state_.drag.kind && state_.mouse.p) {
        const ViewPoint p = *state_.mouse.p;
        if (const std::optional<LaneHits::Ghost> hit = hits().addGhostHit(p.x, p.y, state_.mouse.lay)) {
            ghost = ViewPoint{hit->x, hit->y};
        }
    }
    assign(state_.hover.addGhost, ghost);
}

std::string LaneEditor::readoutText(const std::vector<LaneBand>& lay, double x, double y) {
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(y, lay);
    if (!lane) return {};
    return LaneReadout::text(*lane, y, timeAt(x), isEstonian());
}

bool LaneEditor::isDoubleClick(double x, double y) const {
    if (!state_.drag.lastCanvasClick) return false;
    if (!(frame_.now() - state_.drag.lastCanvasClick->at < frame_.doubleClickInterval())) return false;
    const ViewPoint p = state_.drag.lastCanvasClick->p;
    // The limit itself is out: 8 across and 8 down is about 11.3 and counts, 9 across and 8 down
    // is about 12.04 and does not.
    return std::hypot(x - p.x, y - p.y) < 12;
}

void LaneEditor::beginPointsDrag(const UUID& id) {
    const std::unordered_set<UUID>& selected = state_.selection.selectedDots;
    // Grabbing a selected point drags the whole selection; grabbing any other drags it alone and
    // leaves the selection as it is.
    std::unordered_set<UUID> ids = selected.contains(id) ? selected : std::unordered_set<UUID>{id};
    state_.drag.kind = PointsDrag{id, model_.automation().faderPoints, std::move(ids)};
    state_.drag.pointMoved = false;
    state_.drag.edgeDrag = false;
    state_.drag.boxDrag = false;
    state_.tools.follow = false;
}

bool LaneEditor::waveMoves(const AudioWave& wave, bool shift, const FaderTrack& grabbed) {
    return shift || wave.lane == grabbed;
}

void LaneEditor::commitPoints(std::vector<FaderPoint> points) {
    model_.replacePoints(std::move(points));
}

void LaneEditor::pushOwedUndo() {
    if (!undoOwed_) return;
    // Cleared first, so later calls in the same drag record nothing more. Call this before the
    // change, or the step would already contain it.
    undoOwed_ = false;
    model_.pushUndo();
}

void LaneEditor::finishDrag() {
    // A press that changed nothing must not leave its owed step to the next gesture.
    undoOwed_ = false;
    model_.finishDrag();
}

std::vector<FaderTrack> LaneEditor::selectedOr(const FaderTrack& track) const {
    if (!state_.selection.selectedLanes.contains(track)) return {track};
    std::vector<FaderTrack> tracks;
    // Walking the lanes gives the tracks in lane order, which the selected set cannot.
    for (const FaderTrack& lane : LaneLayout::lanes(model_.automation())) {
        if (state_.selection.selectedLanes.contains(lane)) tracks.push_back(lane);
    }
    return tracks;
}

}  // namespace tickwell
