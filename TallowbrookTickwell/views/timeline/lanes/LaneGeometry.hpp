#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "faders/FaderLaw.hpp"

#include "views/timeline/TimelineTypes.hpp"

// The vertical scale of a lane, shared by its drawing and its editing. Fader position 1 lies 7 pt
// below the lane's top, position 0 lies 7 pt above its mute strip (or its bottom edge).
namespace tickwell::LaneGeometry {

inline constexpr double inset = 7;

// The height of the fader travel: the fader region less the two insets.
inline double travel(const LaneBand& lane) { return lane.h - lane.strip - 2 * inset; }

inline double y(const LaneBand& lane, double pos) { return lane.top + inset + travel(lane) * (1 - pos); }

// The position under `y`, limited to 0...1.
inline double pos(const LaneBand& lane, double y) {
    const double p = 1 - (y - lane.top - inset) / travel(lane);
    return std::clamp(p, 0.0, 1.0);
}

// The mute strip and the 1-pt line above it.
inline bool inMuteStrip(const LaneBand& lane, double y) {
    return lane.strip > 0 && y >= lane.top + lane.h - lane.strip - 1;
}

// Where a point added at `y` goes: the position under `y`, or the level `console` (the console's
// current value, shown on lanes without points) when its line lies less than 10 pt away.
inline double pointPosition(const LaneBand& lane, double y, std::optional<double> console) {
    if (console) {
        const double onConsole = FaderLaw::position(*console);
        if (std::abs(LaneGeometry::y(lane, onConsole) - y) < 10) return onConsole;
    }
    return pos(lane, y);
}

}  // namespace tickwell::LaneGeometry
