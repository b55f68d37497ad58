/*
 * Computes the ruler's ticks and the scene row's marks as plain values, with TimeWindow::xAtTime
 * turning seconds into x. The scene marks come in two steps: scenes converts and sorts the
 * firings, and sceneMarks takes each label's room from the following entry, so it relies on that
 * order.
 */
#include "views/timeline/RulerMarks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "views/timeline/TimeWindow.hpp"

namespace tickwell::RulerMarks {

double tickStep(double width, double span) {
    static constexpr double steps[] = {0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    for (double step : steps) {
        // At 1000 points for 60 s, 2 s take 33 points and 5 s take 83, so the step is 5.
        if (width / span * step >= 80) return step;
    }
    return 3600;
}

std::string label(double t) {
    long long n = static_cast<long long>(std::floor(t)) % 86400;
    // The remainder keeps the sign of a negative time; -1 becomes 86399, shown as 23:59:59.
    if (n < 0) n += 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", n / 3600, n / 60 % 60, n % 60);
    return text;
}

std::vector<Tick> ticks(const TimelineViewState::Window& window) {
    std::vector<Tick> list;
    const double step = tickStep(window.width, window.span);
    // A start of 12.3 with step 5 gives ceil(2.46) × 5, so the first tick is at 15.
    for (double t = std::ceil(window.viewStart / step) * step; t < window.viewStart + window.span; t += step) {
        list.push_back({TimeWindow::xAtTime(window, t), label(t)});
    }
    return list;
}

std::vector<Scene> scenes(const std::vector<SceneRecallTime>& firings, int fps) {
    std::vector<Scene> list;
    list.reserve(firings.size());
    for (const SceneRecallTime& firing : firings) {
        const Timecode& tc = firing.tc;
        // The max keeps a rate of 0 from dividing by zero.
        list.push_back({tc.h * 3600.0 + tc.m * 60.0 + tc.s + tc.f / static_cast<double>(std::max(fps, 1)), firing.label});
    }
    std::stable_sort(list.begin(), list.end(), [](const Scene& a, const Scene& b) { return a.t < b.t; });
    return list;
}

std::vector<SceneMark> sceneMarks(const std::vector<Scene>& scenes, const TimelineViewState::Window& window, double width) {
    std::vector<SceneMark> marks;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const double x = TimeWindow::xAtTime(window, scenes[i].t);
        // A recall left of the row is kept down to -200, since its label can still reach into
        // view.
        if (!(x > -200 && x < width + 2)) continue;
        // The next recall counts even when it isn't drawn itself; after the last one the label may
        // run past the row's end.
        const double next = i + 1 < scenes.size() ? TimeWindow::xAtTime(window, scenes[i + 1].t) : width + 300;
        // Recalls less than 3 points apart would give a negative width, so the label gets 0 and
        // only the line shows.
        marks.push_back({x, std::max(next - x - 3, 0.0), scenes[i].label});
    }
    return marks;
}

}  // namespace tickwell::RulerMarks
