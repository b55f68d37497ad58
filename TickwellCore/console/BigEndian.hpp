/*
 * Converts unsigned integers to and from big-endian bytes by shifting, so the host's own byte
 * order does not matter.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Network byte order for the console protocol's words.
namespace tickwell::BigEndian {

// `bytes` must hold at least sizeof(Unsigned) bytes; 01 02 read as 16 bits gives 0x0102.
template <class Unsigned>
Unsigned read(std::span<const std::uint8_t> bytes) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) value = static_cast<Unsigned>(value << 8 | bytes[i]);
    return value;
}

template <class Unsigned>
void append(std::vector<std::uint8_t>& out, Unsigned value) {
    for (std::size_t i = sizeof(Unsigned); i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace tickwell::BigEndian
