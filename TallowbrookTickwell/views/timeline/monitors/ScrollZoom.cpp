/*
 * Decides from the event and the view alone, testing place first, then pinch, then the modifier,
 * then direction.
 */
#include "views/timeline/monitors/ScrollZoom.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell::ScrollZoom {

namespace {

constexpr double minLabelWidth = 150;
constexpr double maxLabelWidth = 400;
// The width handle's first point lies between the names and the lanes.
constexpr double handleGap = 1;
constexpr double zoomPerPoint = 1.01;

double scaled(double delta, bool precise) { return precise ? delta : delta * pointsPerNotch; }

}  // namespace

Outcome outcome(const Event& event, const View& view) {
    if (!view.frameInWindow.contains(event.x, event.y)) return PassOn{};
    const double x =
        event.x - view.frameInWindow.x - std::clamp(view.labelWidth, minLabelWidth, maxLabelWidth) - handleGap;
    // Left of the lanes there is no time to point at, and a width of zero would spoil the
    // divisions below.
    if (x < 0 || view.width <= 0) return PassOn{};
    // With 600 points for 30 seconds, a second takes 20 points; x = 100 and a view start of 10
    // give 15.
    const double t = x / (view.width / view.span) + view.viewStart;
    if (event.kind == Event::Kind::magnify) return Zoom{.factor = 1 - event.magnification, .around = t};
    if (!event.command) {
        if (std::abs(event.deltaX) <= std::abs(event.deltaY)) return PassOn{};
        const double dx = scaled(event.deltaX, event.precise);
        // At 20 points per second, a delta of 40 moves the start back by 2 seconds.
        return Pan{.viewStart = view.viewStart - dx / (view.width / view.span)};
    }
    // The power makes steps multiply: one notch is 8 points, a factor of about 1.083, and a notch
    // back undoes it.
    return Zoom{.factor = std::pow(zoomPerPoint, scaled(event.deltaY, event.precise)), .around = t};
}

}  // namespace tickwell::ScrollZoom
