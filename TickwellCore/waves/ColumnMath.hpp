#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// Arithmetic on take columns shared by the take operations and the peak pyramid.
namespace tickwell::ColumnMath {

// A column position computed in floating point, limited to 0...limit before it becomes an
// index, so that times far outside a take (or not finite at all) cannot overflow the conversion.
inline std::size_t clampedIndex(double position, std::size_t limit) {
    if (!(position > 0)) return 0;
    if (position >= static_cast<double>(limit)) return limit;
    return static_cast<std::size_t>(position);
}

// The largest byte, 0 for none; a plain loop that the compiler turns into vector maxima.
inline std::uint8_t maxByte(std::span<const std::uint8_t> bytes) {
    std::uint8_t top = 0;
    for (std::uint8_t b : bytes) top = std::max(top, b);
    return top;
}

}  // namespace tickwell::ColumnMath
