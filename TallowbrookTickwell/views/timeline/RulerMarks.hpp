#pragma once

#include <string>
#include <vector>

#include "app/controller/SceneRecallTime.hpp"
#include "views/timeline/TimelineViewState.hpp"

// What the time ruler and the scene row above the lanes draw, as positions in the time column.
namespace tickwell::RulerMarks {

// Seconds between ruler ticks: the first step of 0.5, 1, 2, 5 ... 3600 s that lies at least 80
// points apart, else 3600.
double tickStep(double width, double span);
// "hh:mm:ss" of the whole second of `t`, wrapped into the day.
std::string label(double t);

struct Tick {
    double x = 0;
    std::string label;
    friend bool operator==(const Tick&, const Tick&) = default;
};
// Every tick from the first whole step at or after the window's start to before its end.
std::vector<Tick> ticks(const TimelineViewState::Window& window);

// One scene recall of the table.
struct Scene {
    double t = 0;
    std::string label;
    friend bool operator==(const Scene&, const Scene&) = default;
};
// The scene table's firings in seconds at `fps`, in time order (equal times keep their order).
std::vector<Scene> scenes(const std::vector<SceneRecallTime>& firings, int fps);

struct SceneMark {
    double x = 0;
    double labelWidth = 0;  // the label is cut 3 points before the next recall's line
    std::string label;
    friend bool operator==(const SceneMark&, const SceneMark&) = default;
};
// The recalls drawn in a row `width` points wide: those with -200 < x < width + 2.
std::vector<SceneMark> sceneMarks(const std::vector<Scene>& scenes, const TimelineViewState::Window& window, double width);

}  // namespace tickwell::RulerMarks
