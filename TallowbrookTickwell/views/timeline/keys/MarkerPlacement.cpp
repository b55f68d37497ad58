/*
 * Chooses a new marker's time from the engine, the edit cursor or the view, and works out the
 * scroll that brings it into sight. Neither function changes the state it is given.
 */
#include "views/timeline/keys/MarkerPlacement.hpp"

#include <algorithm>

#include "faders/FaderRecording.hpp"

namespace tickwell::MarkerPlacement {

namespace {

Timecode at(double seconds, int fps) { return FaderRecording::adding(Timecode{}, seconds, fps); }

}  // namespace

Timecode markerTime(const EngineSnapshot& engine, std::optional<double> editCursor, const Window& window, int fps) {
    if (engine.state == LockState::running && engine.tc) return *engine.tc;
    if (editCursor) return at(std::max(*editCursor, 0.0), fps);
    // A view from 10 with a span of 30 gives second 25.
    if (!engine.tc) return at(window.viewStart + 0.5 * window.span, fps);
    return *engine.tc;
}

std::optional<double> scrollFor(double seconds, const Window& window) {
    // Both edges count as inside. With a span of 30, a marker at 100 beyond the view gives 97; one
    // near 0 can give a negative start.
    if (seconds >= window.viewStart && seconds <= window.viewStart + window.span) return std::nullopt;
    return seconds - 0.1 * window.span;
}

}  // namespace tickwell::MarkerPlacement
