// Committing what a drag in the lanes area only previewed, and the clicks: a press that never
// became a drag.
#include <algorithm>
#include <cmath>

#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FrameTimes.hpp"
#include "faders/MuteTimeline.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"

namespace tickwell {

// Hands over to the end of the chosen kind; an inert press or one without a kind counts as a
// click. A wave move has no branch, its starts having been written during the drag. finishDrag
// comes last because the handlers still read the drag's state.
void LaneEditor::dragEnded(const DragValue& value, const std::vector<LaneBand>& lay) {
    const ModifierKeys keys = keys_.current();
    if (!state_.drag.kind || std::holds_alternative<InertDrag>(*state_.drag.kind)) {
        click(value, lay, keys);
    } else if (const auto* draw = std::get_if<DrawDrag>(&*state_.drag.kind)) {
        endDraw(*draw, keys);
    } else if (std::holds_alternative<PointsDrag>(*state_.drag.kind)) {
        endPoints(value, lay, keys);
    } else if (const auto* rubber = std::get_if<RubberDrag>(&*state_.drag.kind)) {
        endRubber(*rubber, lay);
    } else if (const auto* mute = std::get_if<MuteDrag>(&*state_.drag.kind)) {
        endMute(*mute, value);
    } else if (const auto* edge = std::get_if<AreaEdgeDrag>(&*state_.drag.kind)) {
        endEdge(*edge);
    } else if (std::holds_alternative<FreeDrag>(*state_.drag.kind)) {
        endFree(value, lay, keys);
    }
    finishDrag();
}

// Turns the previewed stroke into points. The samples are sorted because a pen that went left of
// its first sample leaves them out of time order. Shift counts as it is at release, and an empty
// stroke records no undo step.
void LaneEditor::endDraw(const DrawDrag& drag, const ModifierKeys& keys) {
    std::vector<FaderPoints::StrokeSample> stroke;
    stroke.reserve(state_.drag.drawPts.size());
    for (const TimelineViewState::DrawSample& sample : state_.drag.drawPts) stroke.push_back({sample.t, sample.pos});
    std::stable_sort(stroke.begin(), stroke.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    state_.drag.drawPts.clear();
    state_.drag.drawTrack.reset();
    // Shift: a straight line from where the pen started to where it ended.
    if (keys.shift && !stroke.empty()) stroke = {stroke.front(), stroke.back()};
    if (stroke.empty()) return;
    model_.pushUndo();
    commitPoints(FaderPoints::draw(model_.automation().faderPoints, drag.track, std::move(stroke), fps()));
}

// Moves are already committed by updatePoints, so only a click is left to settle. A Ctrl click in
// the selection box adds its point here, since the box took the press before click() could. A
// plain click on one point of a group narrows the selection to that point.
void LaneEditor::endPoints(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys) {
    const PointsDrag& drag = std::get<PointsDrag>(*state_.drag.kind);
    if (!state_.drag.pointMoved && !state_.drag.justCreated) {
        // A click: its undo step was never recorded, so there is nothing to take back.
        if (state_.drag.boxDrag) {
            if (keys.ctrl) addPoint(value.start.x, value.start.y, lay);
        } else if (!keys.shift && !keys.ctrl) {
            state_.selection.selectedDots = {drag.grab};
            state_.selection.dotCursor = drag.grab;
        }
    }
    state_.drag.justCreated = false;
}

void LaneEditor::endRubber(const RubberDrag& drag, const std::vector<LaneBand>& lay) {
    if (const std::optional<ViewRect> rect = TimeWindow::rubberRect(state_.window, state_.drag)) {
        // hits() also brings lines_ up to date with the current points, and the loop below reads
        // lines_ directly.
        const LaneHits hit = hits();
        std::unordered_set<UUID> caught;
        for (const LaneBand& lane : lay) {
            // The comparisons are strict: a rectangle that only touches the lane's edge does not
            // meet it, nor does one wholly left or right of the window.
            const bool meets = lane.top < rect->y + rect->height && rect->y < lane.top + lane.h && 0 < rect->x + rect->width &&
                               rect->x < state_.window.width;
            if (!meets) continue;
            for (const FaderPoints::Corner& c : lines_.line(lane.track)) {
                if (rect->contains({hit.x(c.t), LaneGeometry::y(lane, c.pos)})) caught.insert(c.id);
            }
        }
        // Without `add` the catch replaces the selection even when it is empty, so a rubber band
        // over nothing deselects.
        if (drag.add) state_.selection.selectedDots.insert(caught.begin(), caught.end());
        else state_.selection.selectedDots = std::move(caught);
        state_.selection.dotCursor.reset();
        state_.selection.dotAnchor.reset();
        // Anchor and cursor become the first and last selected points in the model's order, points
        // kept from before included. With the 2nd, 5th and 7th selected, the anchor is the 2nd and
        // the cursor the 7th.
        for (const FaderPoint& point : model_.automation().faderPoints) {
            if (!state_.selection.selectedDots.contains(point.id)) continue;
            if (!state_.selection.dotAnchor) state_.selection.dotAnchor = point.id;
            state_.selection.dotCursor = point.id;
        }
    }
    state_.drag.rubberA.reset();
    state_.drag.rubberB.reset();
}

// Up to 3 pt counts as a click and leaves the cues alone. A drag to the left ends before it
// starts, hence the min and max: from 8 s back to 5 s sets 5 to 8.
void LaneEditor::endMute(const MuteDrag& drag, const DragValue& value) {
    if (!state_.drag.mutePaint) return;
    if (value.distance() > 3) {
        model_.pushUndo();
        const double from = std::min(state_.drag.mutePaint->from, state_.drag.mutePaint->to);
        const double to = std::max(state_.drag.mutePaint->from, state_.drag.mutePaint->to);
        model_.replaceMuteCues(MuteTimeline::set(model_.automation().muteCues, drag.track, from, to, drag.on, fps()));
    }
    state_.drag.mutePaint.reset();
}

void LaneEditor::endEdge(const AreaEdgeDrag& drag) {
    // The areas were written while dragging; the undo step is recorded only now, and only when
    // the edge ended elsewhere than it began, so that an edge brought back (or a click on its
    // grip) leaves the undo list as it was. The step holds the areas as they were before.
    FaderSetup moved = model_.automation().faderSetup;
    if (moved.autoRanges == drag.base) return;
    // Only the areas differ between the two copies of the setup. The old ones go back into the
    // model just for pushUndo, which has to find them there, and the moved ones follow.
    FaderSetup before = moved;
    before.autoRanges = drag.base;
    model_.setFaderSetup(std::move(before));
    model_.pushUndo();
    model_.setFaderSetup(std::move(moved));
}

// Paints the span on its tracks after more than 3 pt of drag; otherwise the press is a click on an
// area. The paint is copied first because both paths use it after the preview is cleared.
void LaneEditor::endFree(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys) {
    if (!state_.drag.freePaint) return;
    const TimelineViewState::FreePaint paint = *state_.drag.freePaint;
    state_.drag.freePaint.reset();
    if (value.distance() > 3) {
        std::vector<AutoRange> areas = model_.automation().faderSetup.autoRanges;
        for (const FaderTrack& track : paint.tracks) {
            areas = AutoRanges::set(areas, track, paint.from, paint.to, paint.free, fps(), paint.mute);
        }
        // Painting over what is already so leaves the areas equal, and then no undo step is
        // recorded.
        if (areas != model_.automation().faderSetup.autoRanges) {
            model_.pushUndo();
            FaderSetup setup = model_.automation().faderSetup;
            setup.autoRanges = std::move(areas);
            model_.setFaderSetup(std::move(setup));
        }
        state_.selection.selectedFree.clear();
        return;
    }
    // A click with the area tool selects the area under it.
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(value.start.y, lay);
    std::optional<AutoRanges::Span> found;
    if (lane) {
        for (const AutoRanges::Span& area :
             AutoRanges::ranges(model_.automation().faderSetup.autoRanges, lane->track, fps(), paint.mute)) {
            // The end is excluded: where one area ends at 5 s and another begins there, a click at
            // 5 finds the second.
            if (area.from <= paint.from && paint.from < area.to) {
                found = area;
                break;
            }
        }
    }
    if (!found) {
        if (!keys.shift) state_.selection.selectedFree.clear();
        return;
    }
    const TimelineViewState::FreeSpan span{lane->track, found->from, found->to, paint.mute};
    if (!keys.shift) {
        state_.selection.selectedFree = {span};
        return;
    }
    // Spans match by track, row and a start less than 0.05 s apart; the end is not compared. A
    // Shift click on a span starting at 12.03 thus removes a selected one starting at 12.00.
    const auto same = [&](const TimelineViewState::FreeSpan& s) {
        return s.track == span.track && s.mute == span.mute && std::abs(s.from - span.from) < 0.05;
    };
    if (std::any_of(state_.selection.selectedFree.begin(), state_.selection.selectedFree.end(), same)) {
        std::erase_if(state_.selection.selectedFree, same);
    } else {
        state_.selection.selectedFree.push_back(span);
    }
}

// Tries a Ctrl click that adds a point, then a double-click on a lane without a line, then the
// plain click, which clears the selection and places the edit cursor. The first click of a
// double-click takes the plain path too.
void LaneEditor::click(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys) {
    if (state_.tools.drawMode || value.distance() > 4) return;
    const ViewPoint s = value.start;
    if (keys.ctrl && addPoint(s.x, s.y, lay)) {
        state_.drag.lastCanvasClick.reset();
        return;
    }
    const bool twice = isDoubleClick(s.x, s.y);
    // Forgetting the click after a double-click keeps a third one from pairing with the second.
    if (twice) state_.drag.lastCanvasClick.reset();
    else state_.drag.lastCanvasClick = TimelineViewState::CanvasClick{s, frame_.now()};
    const double t = timeAt(s.x);
    const std::optional<LaneBand> lane = LaneLayout::laneAtY(s.y, lay);
    if (twice && lane) {
        hits();  // the lines of the current points
        // Only where the lane has no line does the height of the click set the new point. A
        // double-click near an existing line is taken by choosePlain while the press is still a
        // drag.
        if (!lines_.position(lane->track, t)) {
            model_.pushUndo();
            FaderPoints::Inserted inserted =
                FaderPoints::insert(model_.automation().faderPoints, lane->track,
                                    std::min(t, FrameTimes::lastFrame(fps())), positionAt(*lane, s.y), fps());
            commitPoints(std::move(inserted.points));
            state_.selection.selectedDots = {inserted.id};
            state_.selection.dotCursor = inserted.id;
            state_.selection.dotAnchor = inserted.id;
            return;
        }
    }
    state_.selection.selectedDots.clear();
    state_.selection.dotCursor.reset();
    state_.selection.dotAnchor.reset();
    TimeWindow::setEditCursor(state_.cursor, t, fps());
}

}  // namespace tickwell
