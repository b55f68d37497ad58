#pragma once

// Frame lengths in seconds for the automation's editing and area arithmetic. `fps` is the show's
// nominal frame count per second; below 2 it counts as 1, as wherever frames become seconds.
namespace tickwell::FrameTimes {

constexpr double countedFps(int fps) noexcept { return fps < 2 ? 1 : fps; }

constexpr double halfFrame(int fps) noexcept { return 0.5 / countedFps(fps); }

// The time of the day's last frame: anything later would wrap to 00:00:00:00.
constexpr double lastFrame(int fps) noexcept { return 86400 - 1 / countedFps(fps); }

}  // namespace tickwell::FrameTimes
