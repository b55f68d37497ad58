#pragma once

#include <optional>

#include "time/EngineSnapshot.hpp"
#include "views/timeline/TimelineViewState.hpp"

// Where the playhead stands and how the window follows it.
namespace tickwell::PlayheadFollow {

// The engine's time at the playhead's own rate (24, 25 or 30, else 25); none without time code.
std::optional<double> time(const EngineSnapshot& snapshot);
// The playhead's x in the lanes; none outside 0...width.
std::optional<double> x(double t, double viewStart, double span, double width);
// Pages the window when the running time `t` left it (before its start, or past 90 % of it):
// the time then stands at a tenth of the width. True when the window moved.
bool page(TimelineViewState::Window& window, double t);

}  // namespace tickwell::PlayheadFollow
