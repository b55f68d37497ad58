#pragma once

#include <optional>
#include <string>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/lanes/LaneHits.hpp"
#include "views/timeline/lanes/LaneLines.hpp"
#include "views/timeline/lanes/LanesFrame.hpp"
#include "waves/AudioWave.hpp"

namespace tickwell {

class TimelineModel;

// The mouse over the fader lanes, without widgets: hover, the one drag gesture of the lanes area
// (every press, drag and click goes through it), and the point clipboard. It reads and writes
// the timeline's view state and edits the automation through the timeline's model; the lanes area
// hands it positions in its own points and the lane layout it was built with, and asks the
// frame, through `LanesFrame`, for what only the frame has. Modifier keys are read from `keys` at
// each event: Ctrl where the Mac has Command, Alt where it has Option.
//
// The class is split by area: LaneEditor.cpp (hover, readout, double clicks, the start of a
// points drag), LaneEditorDrag.cpp (choosing and carrying out a drag), LaneEditorDragEnd.cpp
// (committing a drag and the clicks), LaneEditorClipboard.cpp (copy, paste and adding a point).
// Main thread.
class LaneEditor {
public:
    // A drag gesture's value: where the press began and where the mouse is now.
    struct DragValue {
        ViewPoint start;
        ViewPoint location;
        double dx() const { return location.x - start.x; }
        double dy() const { return location.y - start.y; }
        double distance() const;
    };

    LaneEditor(TimelineModel& model, TimelineViewState& state, const ModifierSource& keys, LanesFrame& frame);

    // --- Hover ---
    // The mouse at `at` in the lanes area, or gone from it (none). Nothing while a drag runs.
    void hover(std::optional<ViewPoint> at, const std::vector<LaneBand>& lay);
    // Where a Ctrl-click would add a point, shown while Ctrl is held.
    void updateAddGhost(bool commandDown);

    // --- The drag gesture ---
    void dragChanged(const DragValue& value, const std::vector<LaneBand>& lay);
    void dragEnded(const DragValue& value, const std::vector<LaneBand>& lay);
    // Ends a drag through the model: the kind forgotten, the readout cleared unless the Draw tool
    // is on, the auto-scroll stopped and the editing hold ended.
    void finishDrag();

    // --- Clipboard and adding points ---
    void copySelectedPoints();
    // Onto `onto`, or without one onto the selected lanes or the copied strips themselves.
    void paste(std::optional<FaderTrack> onto);
    // A point at the mouse: on the line where the strip has one, else at the mouse height (or
    // on the console's level within 10 pt). False when no point can go there.
    bool addPoint(double x, double y, const std::vector<LaneBand>& lay);

    // --- Helpers the drags and the hover share ---
    std::string readoutText(const std::vector<LaneBand>& lay, double x, double y);
    bool isDoubleClick(double x, double y) const;
    void beginPointsDrag(const UUID& id);
    // Whether a waveform drag on the lane of `grabbed` moves `wave`: with Shift every wave,
    // otherwise the waves placed on that lane.
    static bool waveMoves(const AudioWave& wave, bool shift, const FaderTrack& grabbed);
    // The hit tests over the current data.
    LaneHits hits();
    int fps() const;

private:
    // The drag's kinds, chosen by its first events and carried out by each one.
    bool chooseDrag(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys);
    bool choosePlain(const DragValue& value, const LaneBand& lane, const std::vector<LaneBand>& lay,
                     const ModifierKeys& keys);
    bool updateDrag(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys);
    bool updatePoints(const PointsDrag& drag, const DragValue& value, const std::vector<LaneBand>& lay,
                      const ModifierKeys& keys);
    void updateWaves(const WaveMoveDrag& drag, const DragValue& value);
    void updateEdge(const AreaEdgeDrag& drag, const DragValue& value);
    void updateFree(const DragValue& value, const std::vector<LaneBand>& lay);
    std::vector<FaderTrack> selectedOr(const FaderTrack& track) const;

    void endDraw(const DrawDrag& drag, const ModifierKeys& keys);
    void endPoints(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys);
    void endRubber(const RubberDrag& drag, const std::vector<LaneBand>& lay);
    void endMute(const MuteDrag& drag, const DragValue& value);
    void endEdge(const AreaEdgeDrag& drag);
    void endFree(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys);
    void click(const DragValue& value, const std::vector<LaneBand>& lay, const ModifierKeys& keys);

    // A point list replaced: stored, saved later and replanned.
    void commitPoints(std::vector<FaderPoint> points);
    // The undo step of a press on points or waveforms is recorded when the press first changes
    // something, so a press that ends as a click leaves the undo list as it was (a full list
    // loses no older step).
    void pushOwedUndo();
    double timeAt(double x) const;
    // The fader position under `y` for a new point; on a lane without points, the console's level
    // when that lies within 10 pt. `lines_` must be current.
    double positionAt(const LaneBand& lane, double y);

    TimelineModel& model_;
    TimelineViewState& state_;
    const ModifierSource& keys_;
    LanesFrame& frame_;
    LaneLines lines_;
    bool undoOwed_ = false;
};

}  // namespace tickwell
