#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickwell::PanLaw {

// Pan runs from -45 (full left) through 0 (centre) to +45 (full right).
inline constexpr double range = 45;

// A pan is stored as the level whose fader position is (pan + 45) / 90, so pans share the
// storage, planning and fades of levels.
double level(double pan) noexcept;

// The pan a stored level stands for, in tenths: the value sent to the console.
double pan(double level) noexcept;

// "C", "L 12,5", "R 45": always with a decimal comma, whatever the language.
std::string text(double level);

// What the engineer typed ("l 12,5", "R5", "−10", "c") to a stored level; absent when it is no pan.
std::optional<double> parse(std::string_view text);

}  // namespace tickwell::PanLaw
