#pragma once

#include <variant>

// What a wheel turn or a pinch over the fader timeline does: a pure rule, tested without events.
// Only a mostly sideways scroll over the lanes pans time; Ctrl with the wheel and a pinch zoom
// around the time under the pointer; anything else (over the names, outside the lane block, a
// mostly vertical scroll) goes on, so the lanes scroll vertically as usual.
namespace tickwell::ScrollZoom {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct Event {
    enum class Kind { scroll, magnify };
    Kind kind = Kind::scroll;
    double x = 0, y = 0;  // in the window, origin at the top left
    // Scroll deltas: points from a touchpad (precise), else wheel notches.
    double deltaX = 0, deltaY = 0;
    bool precise = false;
    bool command = false;  // Ctrl held
    double magnification = 0;
};

struct View {
    Rect frameInWindow;       // the lane block with the names column
    double labelWidth = 200;  // the stored width of the names column, before clamping
    double width = 0;         // the lanes area
    double viewStart = 0;
    double span = 30;
};

struct PassOn {
    friend bool operator==(const PassOn&, const PassOn&) = default;
};
// Both of these switch follow off and consume the event.
struct Pan {
    double viewStart = 0;
    friend bool operator==(const Pan&, const Pan&) = default;
};
struct Zoom {
    double factor = 1;
    double around = 0;  // seconds
    friend bool operator==(const Zoom&, const Zoom&) = default;
};
using Outcome = std::variant<PassOn, Pan, Zoom>;

// A wheel without precise deltas moves this many points per notch.
inline constexpr double pointsPerNotch = 8;

Outcome outcome(const Event& event, const View& view);

}  // namespace tickwell::ScrollZoom
