/*
 * Does the arithmetic of the timeline's view: time code to seconds, seconds to x and back, zooming
 * and fitting the window, and the times and rectangle that the cursor and a drag stand for. The
 * functions keep no state of their own and change a Window or Cursor in place. zoom and
 * fitToContent may leave a start outside the day; clampView is the step that bounds it.
 */
#include "views/timeline/TimeWindow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::TimeWindow {

int playheadFps(const std::optional<FrameRate>& engineRate) { return engineRate ? engineRate->nominal() : 25; }

int fps(const std::optional<FrameRate>& engineRate, const FaderSetup& setup) {
    // The engine's rate goes before the setup's, and 25 serves when neither is set.
    if (engineRate) return engineRate->nominal();
    return setup.fps.value_or(25);
}

double seconds(const Timecode& tc, int fps) { return FaderTimeline::seconds(tc, fps); }

std::optional<double> engineSeconds(const EngineSnapshot& snapshot, int fps) {
    if (!snapshot.tc) return std::nullopt;
    return seconds(*snapshot.tc, fps);
}

double timeAtX(const TimelineViewState::Window& window, double x) {
    // The inverse of xAtTime: with width 1000, span 50 and start 100, x = 200 is 110 s, and 110 s
    // is x = 200.
    return x / (window.width / window.span) + window.viewStart;
}

double xAtTime(const TimelineViewState::Window& window, double t) {
    return (t - window.viewStart) * window.width / window.span;
}

bool clampView(TimelineViewState::Window& window) {
    bool changed = false;
    const double span = std::clamp(window.span, minSpan, day);
    if (span != window.span) {
        window.span = span;
        changed = true;
    }
    // Bounded with the span already clamped, so day - span can't be negative.
    const double start = std::clamp(window.viewStart, 0.0, day - span);
    if (start != window.viewStart) {
        window.viewStart = start;
        changed = true;
    }
    return changed;
}

void zoom(TimelineViewState::Window& window, double factor, std::optional<double> anchor) {
    const double a = anchor.value_or(window.viewStart + window.span / 2);
    const double newSpan = std::clamp(factor * window.span, minSpan, day);
    // Keeps the anchor at its x: start 0, span 100, anchor 20 and factor 0.5 give start 10 and
    // span 50, the anchor still at a fifth. It divides by the old span, so it has to come before
    // the assignment below.
    window.viewStart = a - (a - window.viewStart) * newSpan / window.span;
    window.span = newSpan;
}

void fitToContent(TimelineViewState::Window& window, const std::vector<FaderPoint>& points,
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
    // With nothing taken the infinities still stand, and the window stays as it was.
    if (first > last) return;
    // Content from 100 to 140 gives span 44 and start 98, 2 s free on each side. The minimum of 10
    // keeps a single point from giving a span of 0.
    const double range = std::max(last - first, 10.0);
    window.span = 1.1 * range;
    window.viewStart = first - 0.05 * range;
}

std::optional<double> zoomAnchor(const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                                 std::optional<double> engineSeconds) {
    const auto inWindow = [&](double t) { return t >= window.viewStart && t <= window.viewStart + window.span; };
    // An edit cursor outside the window gives way to the engine's time; with neither in view, zoom
    // falls back to the window's centre.
    if (cursor.editCursor && inWindow(*cursor.editCursor)) return cursor.editCursor;
    if (engineSeconds && inWindow(*engineSeconds)) return engineSeconds;
    return std::nullopt;
}

double wholeFrameTime(double t, int fps) {
    // Written so that NaN, like a negative time, becomes 0.
    const double from = t >= 0 ? t : 0;
    return seconds(FaderRecording::adding(Timecode{}, from, fps), fps);
}

void setEditCursor(TimelineViewState::Cursor& cursor, double t, int fps) { cursor.editCursor = wholeFrameTime(t, fps); }

double cursorTime(const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                  std::optional<double> engineSeconds) {
    // Unlike in zoomAnchor, the edit cursor counts here even when it is out of view.
    if (cursor.editCursor) return *cursor.editCursor;
    if (engineSeconds) return *engineSeconds;
    return window.viewStart;
}

std::optional<ViewRect> rubberRect(const TimelineViewState::Window& window, const TimelineViewState::Drag& drag) {
    if (!drag.rubberA || !drag.rubberB) return std::nullopt;
    // The corners are held as times, so the rectangle stays with its content when the window moves
    // during the drag; min and abs let the drag run in any direction.
    const double xa = xAtTime(window, drag.rubberA->t);
    const double xb = xAtTime(window, drag.rubberB->t);
    return ViewRect{std::min(xa, xb), std::min(drag.rubberA->y, drag.rubberB->y), std::abs(xa - xb),
                    std::abs(drag.rubberA->y - drag.rubberB->y)};
}

}  // namespace tickwell::TimeWindow
