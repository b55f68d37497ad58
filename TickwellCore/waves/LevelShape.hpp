#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "waves/LevelTake.hpp"

// The level byte and the operations on level takes. Times are seconds of show time.
namespace tickwell::LevelShape {

// Byte 0 is nothing above the floor; 1...255 span the floor up to the top in 254 equal steps.
inline constexpr double floorDB = -60;
inline constexpr double topDB = 6;
// Columns per second of console level takes.
inline constexpr double rate = 25;

// The level byte of a level in dB; not-a-number and both infinities give 0.
std::uint8_t byte(double dB);

// A byte as a fraction of the range: 0 for bytes 0 and 1, 1 for byte 255.
double norm(std::uint8_t byte);

// A new take of the whole columns that lie inside [from, to); none when there are none.
std::optional<LevelTake> slice(const LevelTake& take, double from, double to);

// The list with `newTake` laid over it: older takes lose the span that `newTake` covers (for
// every strip), and the list comes back sorted by start. A take without columns changes nothing.
std::vector<LevelTake> merge(std::vector<LevelTake> takes, LevelTake newTake);

// The list with [from, to) cut out of every take, in the list's own order.
std::vector<LevelTake> erase(const std::vector<LevelTake>& takes, double from, double to);

// The take without the strips whose bytes are all 0.
LevelTake dropSilent(const LevelTake& take);

// The highest `norm` of the strip's bytes in the columns that touch [from, to), at least one
// column per take; none when no take holds the strip there.
std::optional<double> peak(const std::vector<LevelTake>& takes, const FaderTrack& track, double from, double to);

}  // namespace tickwell::LevelShape
