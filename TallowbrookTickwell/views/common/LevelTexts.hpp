#pragma once

#include <QString>
#include <array>

#include "views/common/StatusPair.hpp"

// What the level displays say and where the meter draws, as plain functions of the level and
// the language flag.
namespace tickwell::LevelTexts {

// The meter's scale marks, dBFS.
inline constexpr std::array<double, 5> marks{-60, -30, -18, -6, 0};

// The verdict on a peak level: no signal (no input, or −60 dBFS and below), clipping (−1 and
// above), too hot (above −6), too quiet (below −30), else OK.
StatusPair levelStatus(bool hasInput, double db);

// The peak as a number with one decimal ("−18.0"), or "–∞" at −60 dBFS and below.
QString levelNumber(double db);

// Where a level lies on the meter, 0 (−60 dBFS and below) to 1 (0 dBFS and above), linear in dB.
double fraction(double db);

// A scale mark's label: "0", else "−" and the whole number ("−18").
QString scaleLabel(double mark);

}  // namespace tickwell::LevelTexts
