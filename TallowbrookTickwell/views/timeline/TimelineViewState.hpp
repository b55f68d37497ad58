#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

// What the fader timeline keeps of its display and of the engineer's gestures. The automation
// itself belongs to the fader automation area; the pieces of the timeline (frame, toolbar,
// ruler, markers, waveform rows, names column, lanes area) read and write this state, held by
// the timeline's model (`TimelineViewModel`) for as long as the frame lives. Each group is what
// one of the model's change flags guards: a piece that changes what is drawn from a group says
// so with that flag, and a piece that needs only a group or two is given those. The stored
// display settings are in TimelineSettings. Main thread only.
struct TimelineViewState {
    // Automation areas and mute painting.
    struct FreePaint {
        std::vector<FaderTrack> tracks;
        double from = 0;
        double to = 0;
        bool free = false;  // add (true) or remove areas
        bool mute = false;  // mute rows rather than fader rows
    };
    struct FreeSpan {
        FaderTrack track;
        double from = 0;
        double to = 0;
        bool mute = false;
        friend bool operator==(const FreeSpan&, const FreeSpan&) = default;
    };
    struct MutePaint {
        double from = 0;
        double to = 0;
        bool on = false;
    };
    struct MarkerDrag {
        UUID id;
        double orig = 0;
    };
    struct Readout {
        ViewPoint at;
        std::string text;
    };
    struct LabelClick {
        FaderTrack track;
        TimelineClock::time_point at;
    };
    struct RubberCorner {
        double t = 0;  // seconds
        double y = 0;  // lanes-area y
        friend bool operator==(const RubberCorner&, const RubberCorner&) = default;
    };
    struct CanvasClick {
        ViewPoint p;
        TimelineClock::time_point at;
    };
    struct DrawSample {
        double t = 0;
        double pos = 0;  // fader position 0...1
        friend bool operator==(const DrawSample&, const DrawSample&) = default;
    };

    // The time window: x = (t - viewStart) * width / span.
    struct Window {
        double viewStart = 3600;  // seconds at the left edge of the lanes area
        double span = 30;         // seconds across the lanes area
        double width = 600;       // points across the lanes area, never below 100
        bool fitted = false;      // the first showing fitted the window to the content
    };
    Window window;

    // The edit cursor (whole frames, never negative) and the point clipboard pasted at it.
    struct Cursor {
        std::optional<double> editCursor;
        std::optional<Clip> clip;
    };
    Cursor cursor;

    // Points, lanes and automation areas selected, with the keyboard's cursors and anchors.
    struct Selection {
        std::unordered_set<UUID> selectedDots;
        std::optional<UUID> dotCursor;  // moved by the arrow keys
        std::optional<UUID> dotAnchor;  // the fixed end of a Shift extension
        std::unordered_set<FaderTrack> selectedLanes;
        std::optional<FaderTrack> laneAnchor;  // the fixed end of a Shift extension
        std::optional<FaderTrack> laneCursor;  // moved by the arrow keys
        std::vector<FreeSpan> selectedFree;    // automation-area and mute spans
    };
    Selection selection;

    // At most one of the draw and area tools is on; the window pages with the running time code
    // while `follow` holds.
    struct Tools {
        bool drawMode = false;
        bool freeMode = false;
        bool follow = true;
    };
    Tools tools;

    // What the pointer is over, with the ghost and the readout drawn there.
    struct Hover {
        std::vector<HoverTarget> targets;   // the mute spans and automation areas under it
        std::optional<AreaEdge> edge;       // an area edge it can grab
        std::optional<UUID> dot;            // the point under it
        std::optional<ViewPoint> addGhost;  // the point a Ctrl-click would add
        std::optional<Readout> readout;     // the value shown beside it
    };
    Hover hover;

    // The drag in the lanes area or on the ruler, and what it paints.
    struct Drag {
        std::optional<tickwell::Drag> kind;  // none without a drag
        std::optional<RubberCorner> rubberA;
        std::optional<RubberCorner> rubberB;
        std::optional<ViewPoint> lastDragLocal;
        std::optional<CanvasClick> lastCanvasClick;
        bool justCreated = false;
        bool pointMoved = false;
        bool edgeDrag = false;
        bool boxDrag = false;
        std::vector<DrawSample> drawPts;
        std::optional<FaderTrack> drawTrack;
        std::optional<FreePaint> freePaint;
        std::optional<MutePaint> mutePaint;
        std::optional<FaderTrack> rubberFreeStart;  // the lane an area-tool rubber band began on
    };
    Drag drag;

    // The names column's gestures: its width and the lanes' heights.
    struct Lanes {
        std::optional<double> labelWidthDrag;  // the column's width when a drag of its handle began
        std::optional<LabelDrag> labelDrag;
        std::optional<LabelClick> lastLabelClick;
    };
    Lanes lanes;

    // The marker being renamed or dragged.
    struct Markers {
        std::optional<UUID> renaming;  // the marker whose name field is open
        std::string renameText;
        std::optional<MarkerDrag> drag;
    };
    Markers markers;

    // Waveform rows.
    struct Waves {
        std::optional<UUID> edit;  // the waveform whose start field is open
        std::string startText;
    };
    Waves waves;

    // The frame's popovers.
    struct Popovers {
        bool addOpen = false;
        bool addOpenBottom = false;
        bool hiddenOpen = false;
        bool inputSettingsOpen = false;
        std::optional<FaderTrack> sendPicker;  // the channel whose send picker is open
    };
    Popovers popovers;

    // Guarded by no flag: nothing is drawn from these; the key commands, the lanes' add ghost and
    // the event monitors read them when they act.
    // The mouse over the lanes area, for key commands and the modifier keys.
    MouseSpot mouse;
    // The lanes with their names column, as far as the scroller shows them, in window coordinates
    // (origin top left).
    ViewRect frameInWindow;
    // The timeline has keyboard focus.
    bool focused = false;
};

}  // namespace tickwell
