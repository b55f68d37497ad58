#pragma once

#include <optional>

#include "time/EngineSnapshot.hpp"
#include "time/Timecode.hpp"

// Where the M key and the toolbar's marker button put a new marker: at the running time code,
// else at the edit cursor, else at the view's centre when the engine has no time, else at the
// engine's (locking or flywheeling) time; and how the view moves so that the marker shows.
namespace tickwell::MarkerPlacement {

struct Window {
    double viewStart = 0;
    double span = 30;
};

Timecode markerTime(const EngineSnapshot& engine, std::optional<double> editCursor, const Window& window, int fps);

// The new viewStart when `seconds` lies outside the window (the marker then stands a tenth of the
// view from its left edge; follow goes off); none when it shows already.
std::optional<double> scrollFor(double seconds, const Window& window);

}  // namespace tickwell::MarkerPlacement
