#pragma once

#include <string>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

// The texts of the readout label that follows the mouse over the lanes. Pure: the language is a
// parameter.
namespace tickwell::LaneReadout {

// "hh:mm:ss" of whole seconds, wrapped into one day (negative times count back from midnight).
std::string clockText(double seconds);

// A lane's level as the label shows it: the pan text on a pan lane, else the level in dB with
// its unit.
std::string levelText(const FaderTrack& track, double level, bool estonian);

// The level under `y` in `lane` and the clock at `t`, two spaces apart.
std::string text(const LaneBand& lane, double y, double t, bool estonian);

}  // namespace tickwell::LaneReadout
