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
// itself belongs to the Controller; every piece of the timeline (frame, toolbar, ruler, markers,
// waveform rows, names column, lanes area) reads and writes this one state, held by the
// timeline's model (`TimelineViewModel`) for as long as the frame lives. The stored display settings are in
// TimelineSettings. Main thread only.
struct TimelineViewState {
    // Time window: x = (t - viewStart) * width / span.
    double viewStart = 3600;  // seconds at the left edge of the lanes area
    double span = 30;         // seconds across the lanes area
    double width = 600;       // points across the lanes area, never below 100
    bool fitted = false;      // the first showing fitted the window to the content
    bool follow = true;       // the window pages with the running time code

    // Tools; at most one is on.
    bool drawMode = false;
    bool freeMode = false;

    // Automation areas and mute painting.
    struct FreePaint {
        std::vector<FaderTrack> tracks;
        double from = 0;
        double to = 0;
        bool free = false;  // add (true) or remove areas
        bool mute = false;  // mute rows rather than fader rows
    };
    std::optional<FreePaint> freePaint;
    struct FreeSpan {
        FaderTrack track;
        double from = 0;
        double to = 0;
        bool mute = false;
        friend bool operator==(const FreeSpan&, const FreeSpan&) = default;
    };
    std::vector<FreeSpan> selectedFree;
    struct MutePaint {
        double from = 0;
        double to = 0;
        bool on = false;
    };
    std::optional<MutePaint> mutePaint;
    std::optional<FaderTrack> rubberFreeStart;  // the lane an area-tool rubber band began on

    // The channel whose send picker is open.
    std::optional<FaderTrack> sendPicker;

    // Markers.
    std::optional<UUID> renaming;  // the marker whose name field is open
    std::string renameText;
    struct MarkerDrag {
        UUID id;
        double orig = 0;
    };
    std::optional<MarkerDrag> markerDrag;

    // Waveform rows.
    struct WaveDrag {
        UUID id;
        double orig = 0;
    };
    std::optional<WaveDrag> waveDrag;
    std::optional<UUID> waveEdit;  // the waveform whose start field is open
    std::string waveStartText;
    std::optional<double> waveRowDrag;  // the row height when a row-height drag began
    bool inputSettingsOpen = false;

    // Edit cursor (whole frames, never negative) and the point clipboard.
    std::optional<double> editCursor;
    std::optional<Clip> clip;

    // Popovers of the frame.
    bool addOpen = false;
    bool addOpenBottom = false;
    bool hiddenOpen = false;

    // The names column's width when a drag of its handle began.
    std::optional<double> labelWidthDrag;

    // Hover.
    std::vector<HoverTarget> hoverTargets;
    std::optional<AreaEdge> hoverEdge;
    std::optional<UUID> hoverDot;
    std::optional<ViewPoint> addGhost;
    struct Readout {
        ViewPoint at;
        std::string text;
    };
    std::optional<Readout> readout;

    // Lane selection and the names column.
    std::unordered_set<FaderTrack> selectedLanes;
    std::optional<FaderTrack> laneAnchor;
    std::optional<FaderTrack> laneCursor;
    std::optional<LabelDrag> labelDrag;
    struct LabelClick {
        FaderTrack track;
        TimelineClock::time_point at;
    };
    std::optional<LabelClick> lastLabelClick;

    // Point selection.
    std::unordered_set<UUID> selectedDots;
    std::optional<UUID> dotCursor;
    std::optional<UUID> dotAnchor;

    // The lanes-area drag.
    std::optional<Drag> drag;
    struct RubberCorner {
        double t = 0;  // seconds
        double y = 0;  // lanes-area y
        friend bool operator==(const RubberCorner&, const RubberCorner&) = default;
    };
    std::optional<RubberCorner> rubberA;
    std::optional<RubberCorner> rubberB;
    std::optional<ViewPoint> lastDragLocal;
    struct CanvasClick {
        ViewPoint p;
        TimelineClock::time_point at;
    };
    std::optional<CanvasClick> lastCanvasClick;
    bool justCreated = false;
    bool pointMoved = false;
    bool edgeDrag = false;
    bool boxDrag = false;
    struct DrawSample {
        double t = 0;
        double pos = 0;  // fader position 0...1
        friend bool operator==(const DrawSample&, const DrawSample&) = default;
    };
    std::vector<DrawSample> drawPts;
    std::optional<FaderTrack> drawTrack;

    // The mouse over the lanes area, for key commands and the modifier keys.
    MouseSpot mouse;
    // The lanes with their names column, as far as the scroller shows them, in window coordinates
    // (origin top left).
    ViewRect frameInWindow;
    // The timeline has keyboard focus.
    bool focused = false;
};

}  // namespace tickwell
