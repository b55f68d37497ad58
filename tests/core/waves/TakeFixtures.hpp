/*
 * Shared helpers for the wave tests: a few fixed tracks, short ways to build takes and byte
 * patterns, and a printer for failure messages. Takes are built from plain byte vectors and read
 * back as such, so that tests can compare whole tracks at once.
 */
#pragma once

#include <cstdint>
#include <numeric>
#include <ostream>
#include <vector>

#include "../faders/FaderTrackPrinting.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell::testkit {

using Bytes = std::vector<std::uint8_t>;

inline const FaderTrack ch1{FaderTrack::channel, 0};
inline const FaderTrack ch2{FaderTrack::channel, 1};
// Same channel as ch2 and different only in its aux, so code that matches tracks by type and index
// alone would confuse the two.
inline const FaderTrack ch2Pan{FaderTrack::channel, 1, FaderTrack::panAux};
inline const FaderTrack group1{FaderTrack::group, 0};

// Nothing is checked, so tests can build takes whose tracks and strings do not match. Each call
// draws a new id, so two calls with equal arguments give unequal takes.
inline LevelTake makeTake(double start, double rate, std::vector<FaderTrack> tracks, const std::vector<Bytes>& data) {
    LevelTake take{UUID::random(), start, rate, std::move(tracks), {}};
    for (const Bytes& bytes : data) take.data.emplace_back(bytes);
    return take;
}

// Bytes first, first + 1, ... (wrapping at 256): every column tells its own index.
inline Bytes counting(std::size_t count, std::uint8_t first = 0) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

inline Bytes bytesOf(const LevelTake& take, std::size_t k) {
    // bytes() only gives a view into the take; the copy returned stays valid after the take is
    // gone.
    const auto span = take.data.at(k).bytes();
    return Bytes(span.begin(), span.end());
}

}  // namespace tickwell::testkit

namespace tickwell {

// Takes in failure messages by placement and size, not as raw memory.
inline void PrintTo(const LevelTake& take, std::ostream* os) {
    *os << "take " << take.id.text().substr(0, 8) << " at " << take.start << " s, " << take.rate << "/s, "
        << take.tracks.size() << " tracks × " << take.count() << " columns";
}

}  // namespace tickwell
