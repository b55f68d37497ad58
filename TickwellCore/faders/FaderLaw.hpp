#pragma once

#include <array>
#include <optional>

namespace tickwell::FaderLaw {

// Levels run from silence (-144 dB) to +10 dB; fader travel runs from 0 (bottom) to 1 (top).
inline constexpr double minDB = -144;
inline constexpr double maxDB = 10;

struct Point {
    double db;
    double position;
};

// The console's fader law; both directions interpolate linearly between neighbours.
inline constexpr std::array<Point, 11> table{{
    {-144, 0},
    {-60, 0.06},
    {-50, 0.12},
    {-40, 0.2},
    {-30, 0.3},
    {-20, 0.43},
    {-10, 0.6},
    {-5, 0.7},
    {0, 0.8},
    {5, 0.9},
    {10, 1},
}};

// A level limited to minDB...maxDB; a non-finite level is silence.
double clamp(double db) noexcept;

// Fader position to level.
double db(double position) noexcept;

// Level to fader position.
double position(double db) noexcept;

// A level as the console reports it: finite values unchanged (not clamped), minus infinity as
// silence, plus infinity and not-a-number absent (the report is ignored).
std::optional<double> reported(double db) noexcept;

// The level at fraction t of a fade, linear in fader travel rather than in dB.
double interpolate(double from, double to, double t) noexcept;

}  // namespace tickwell::FaderLaw
