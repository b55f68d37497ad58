/*
 * Turns the engine's time into seconds and an x, and shifts the window's start, but not its span,
 * to follow it.
 */
#include "views/timeline/PlayheadFollow.hpp"

#include "views/timeline/TimeWindow.hpp"

namespace tickwell::PlayheadFollow {

std::optional<double> time(const EngineSnapshot& snapshot) {
    if (!snapshot.tc) return std::nullopt;
    return TimeWindow::seconds(*snapshot.tc, TimeWindow::playheadFps(snapshot.rate));
}

std::optional<double> x(double t, double viewStart, double span, double width) {
    const double at = (t - viewStart) / span * width;
    // Negated so that NaN gives none too.
    if (!(at >= 0 && at <= width)) return std::nullopt;
    return at;
}

bool page(TimelineViewState::Window& window, double t) {
    // From start 100 with span 50, t = 146 is past 145, so the start becomes 141.
    if (t >= window.viewStart && t <= window.viewStart + 0.9 * window.span) return false;
    window.viewStart = t - 0.1 * window.span;
    return true;
}

}  // namespace tickwell::PlayheadFollow
