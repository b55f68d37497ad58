#include "views/timeline/TimeWindow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::TimeWindow {

int playheadFps(const std::optional<FrameRate>& engineRate) { return engineRate ? engineRate->nominal() : 25; }

int fps(const std::optional<FrameRate>& engineRate, const FaderSetup& setup) {
    if (engineRate) return engineRate->nominal();
    return setup.fps.value_or(25);
}

double seconds(const Timecode& tc, int fps) { return FaderTimeline::seconds(tc, fps); }

std::optional<double> engineSeconds(const EngineSnapshot& snapshot, int fps) {
    if (!snapshot.tc) return std::nullopt;
    return seconds(*snapshot.tc, fps);
}

double timeAtX(const TimelineViewState& state, double x) { return x / (state.window.width / state.window.span) + state.window.viewStart; }

double xAtTime(const TimelineViewState& state, double t) { return (t - state.window.viewStart) * state.window.width / state.window.span; }

bool clampView(TimelineViewState& state) {
    bool changed = false;
    const double span = std::clamp(state.window.span, minSpan, day);
    if (span != state.window.span) {
        state.window.span = span;
        changed = true;
    }
    const double start = std::clamp(state.window.viewStart, 0.0, day - span);
    if (start != state.window.viewStart) {
        state.window.viewStart = start;
        changed = true;
    }
    return changed;
}

void zoom(TimelineViewState& state, double factor, std::optional<double> anchor) {
    const double a = anchor.value_or(state.window.viewStart + state.window.span / 2);
    const double newSpan = std::clamp(factor * state.window.span, minSpan, day);
    state.window.viewStart = a - (a - state.window.viewStart) * newSpan / state.window.span;
    state.window.span = newSpan;
}

void fitToContent(TimelineViewState& state, const std::vector<FaderPoint>& points,
                  const std::vector<LevelTake>& levelTakes, int fps) {
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    const auto take = [&](double t) {
        first = std::min(first, t);
        last = std::max(last, t);
    };
    for (const FaderPoint& point : points) take(seconds(point.tc, fps));
    for (const LevelTake& level : levelTakes) {
        take(level.start);
        take(level.end());
    }
    if (first > last) return;
    const double range = std::max(last - first, 10.0);
    state.window.span = 1.1 * range;
    state.window.viewStart = first - 0.05 * range;
}

std::optional<double> zoomAnchor(const TimelineViewState& state, std::optional<double> engineSeconds) {
    const auto inWindow = [&](double t) { return t >= state.window.viewStart && t <= state.window.viewStart + state.window.span; };
    if (state.cursor.editCursor && inWindow(*state.cursor.editCursor)) return state.cursor.editCursor;
    if (engineSeconds && inWindow(*engineSeconds)) return engineSeconds;
    return std::nullopt;
}

double wholeFrameTime(double t, int fps) {
    const double from = t >= 0 ? t : 0;
    return seconds(FaderRecording::adding(Timecode{}, from, fps), fps);
}

void setEditCursor(TimelineViewState& state, double t, int fps) { state.cursor.editCursor = wholeFrameTime(t, fps); }

double cursorTime(const TimelineViewState& state, std::optional<double> engineSeconds) {
    if (state.cursor.editCursor) return *state.cursor.editCursor;
    if (engineSeconds) return *engineSeconds;
    return state.window.viewStart;
}

std::optional<ViewRect> rubberRect(const TimelineViewState& state) {
    if (!state.drag.rubberA || !state.drag.rubberB) return std::nullopt;
    const double xa = xAtTime(state, state.drag.rubberA->t);
    const double xb = xAtTime(state, state.drag.rubberB->t);
    return ViewRect{std::min(xa, xb), std::min(state.drag.rubberA->y, state.drag.rubberB->y), std::abs(xa - xb),
                    std::abs(state.drag.rubberA->y - state.drag.rubberB->y)};
}

}  // namespace tickwell::TimeWindow
