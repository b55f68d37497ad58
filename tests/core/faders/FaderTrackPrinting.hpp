#pragma once

#include <ostream>

#include "faders/FaderTrack.hpp"

namespace tickwell {

// Readable strips in failure messages: "0/4", "0/4 aux -1".
inline void PrintTo(const FaderTrack& track, std::ostream* os) {
    *os << track.type << '/' << track.idx;
    if (track.aux) *os << " aux " << *track.aux;
}

}  // namespace tickwell
