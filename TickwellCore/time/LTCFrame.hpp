#pragma once

#include <cstdint>

#include "time/Timecode.hpp"

namespace tickwell {

// One decoded LTC word.
struct LTCFrame {
    Timecode tc;
    bool drop = false;     // bit 10, the drop-frame flag
    bool reverse = false;  // read backwards
    // The polarity bit makes the word's ones even, as generators set it: a word damaged in one
    // bit (or any odd number) breaks it.
    bool parity = true;
    std::int64_t endSample = 0;  // decoder sample count when the word was recognised

    friend bool operator==(const LTCFrame&, const LTCFrame&) = default;
};

}  // namespace tickwell
