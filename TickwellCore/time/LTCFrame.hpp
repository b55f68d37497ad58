#pragma once

#include <cstdint>

#include "time/Timecode.hpp"

namespace tickwell {

// One decoded LTC word.
struct LTCFrame {
    Timecode tc;
    bool drop = false;     // bit 10, the drop-frame flag
    bool reverse = false;  // read backwards
    // The word's count of ones is even. A generator that sets the polarity bit makes every word
    // so, and then an odd count is damage; one that leaves the bit at 0 sends odd words about
    // every other time.
    bool parity = true;
    std::int64_t endSample = 0;  // decoder sample count when the word was recognised

    friend bool operator==(const LTCFrame&, const LTCFrame&) = default;
};

}  // namespace tickwell
