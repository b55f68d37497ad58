#pragma once

#include <cstdint>

#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell::LTCFile {

// What one LTC WAV file holds: the code from `start` at `rate` for `seconds`, as a square wave
// at `dbfs` sampled at `sampleRate`.
struct Spec {
    Timecode start;
    FrameRate rate = FrameRate::fps25;
    double seconds = 0;
    int sampleRate = 48000;
    double dbfs = -18;

    // Whole frames in the file: the exact rate times the length, halves away from zero.
    std::int64_t frames() const;
    // Code of the last whole frame, wrapped into one day.
    Timecode lastFrame() const;

    friend bool operator==(const Spec&, const Spec&) = default;
};

}  // namespace tickwell::LTCFile
