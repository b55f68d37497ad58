#pragma once

#include <cstdint>

#include "time/Timecode.hpp"

// Whole seconds of a time of day (frames dropped), as the table arithmetic counts them.
namespace tickwell::DaySeconds {

constexpr std::int64_t of(const Timecode& tc) { return std::int64_t{tc.h} * 3600 + std::int64_t{tc.m} * 60 + tc.s; }

// The time `seconds` into the day, with the given frames.
constexpr Timecode time(std::int64_t seconds, int frames) {
    return Timecode{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                    frames};
}

}  // namespace tickwell::DaySeconds
