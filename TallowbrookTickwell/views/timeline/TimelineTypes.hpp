#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "faders/AutoRange.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineColors.hpp"

// The value types of the fader timeline's view state. Plain values without widgets, so that the
// timeline's logic is tested without a window. Times are show seconds (64-bit), positions and
// sizes points; y grows downward, as on screen.
namespace tickwell {

// The moment of a click, for telling double clicks.
using TimelineClock = std::chrono::steady_clock;

struct ViewPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(ViewPoint p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// One lane's place in the lanes area: its top, its full height and the height of its mute row
// (0 without one), which is the bottom `strip` points of the lane.
struct LaneBand {
    FaderTrack track;
    double top = 0;
    double h = 0;
    double strip = 0;
    friend bool operator==(const LaneBand&, const LaneBand&) = default;
};

// One edge of an automation area or a mute span.
struct AreaEdge {
    FaderTrack track;
    bool mute = false;  // a mute span rather than an automation area
    double from = 0;
    double to = 0;
    bool left = false;  // the start edge
    friend bool operator==(const AreaEdge&, const AreaEdge&) = default;
};

// What lies under the mouse for the context menus: a muted span of a mute row (without `to` it
// runs to the end), or one automation area.
struct HoverMute {
    FaderTrack track;
    double from = 0;
    std::optional<double> to;
    friend bool operator==(const HoverMute&, const HoverMute&) = default;
};
struct HoverArea {
    FaderTrack track;
    double from = 0;
    double to = 0;
    bool mute = false;
    friend bool operator==(const HoverArea&, const HoverArea&) = default;
};
using HoverTarget = std::variant<HoverMute, HoverArea>;

// The point clipboard. Copied points carry their time after the first copied point, a row copy
// (`whole`) carries absolute times and a span of 0.
struct Clip {
    struct Item {
        FaderTrack track;
        double dt = 0;
        double level = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };
    std::vector<Item> items;
    double span = 0;
    bool whole = false;
    friend bool operator==(const Clip&, const Clip&) = default;
};

// A drag on the lane names: selecting lanes from the selection it began with, or resizing lanes
// (or their mute rows) from the height of the lane under the pointer.
struct LabelSelect {
    std::unordered_set<FaderTrack> base;
};
struct LabelResize {
    std::vector<FaderTrack> tracks;
    FaderTrack primary;
    double orig = 0;
    double startY = 0;
    bool mute = false;
};
using LabelDrag = std::variant<LabelSelect, LabelResize>;

// The kinds of a drag in the lanes area (and on the ruler), chosen by its first event. No drag
// at all is an empty optional in the view state; `InertDrag` is a chosen kind that does nothing.
struct PanDrag {
    double from = 0;  // viewStart when the drag began
};
struct DrawDrag {
    FaderTrack track;
};
struct PointsDrag {
    UUID grab;
    std::vector<FaderPoint> base;  // every fader point when the drag began
    std::unordered_set<UUID> ids;
};
struct RubberDrag {
    bool add = false;  // keeps the selection it began with
};
struct MuteDrag {
    FaderTrack track;
    bool on = false;
};
struct WaveMoveDrag {
    std::unordered_map<UUID, double> orig;  // starts when the drag began
};
struct AreaEdgeDrag {
    AreaEdge edge;
    std::vector<AutoRange> base;  // the areas when the drag began
};
struct FreeDrag {};
struct InertDrag {};
using Drag = std::variant<PanDrag, DrawDrag, PointsDrag, RubberDrag, MuteDrag, WaveMoveDrag, AreaEdgeDrag, FreeDrag,
                          InertDrag>;

// The mouse over the lanes area (none outside) and the lane layout of the last hover.
struct MouseSpot {
    std::optional<ViewPoint> p;
    std::vector<LaneBand> lay;
};

}  // namespace tickwell
