#pragma once

#include <cstdint>
#include <vector>

#include "time/FrameRate.hpp"
#include "time/LTCRenderer.hpp"
#include "time/Timecode.hpp"

namespace tickwell::testkit {

// Thin helpers over libltc, the independent LTC implementation the tests compare against.
namespace LibLTC {

// `frames` words of LTC audio from libltc, starting at `start`; labels ascend (or descend when
// `reverse`, played backwards as a tape would be). `speed` plays the code faster or slower than
// its rate, as a varispeed tape machine would. Samples in -1…1.
std::vector<float> encode(double sampleRate, FrameRate rate, const Timecode& start, int frames, bool reverse = false,
                          double speed = 1.0);

struct Decoded {
    Timecode tc;
    bool drop = false;
    bool reverse = false;
    std::int64_t startSample = 0;  // where libltc places the word in the audio
    std::int64_t endSample = 0;
};
// Every word libltc's decoder finds in the audio.
std::vector<Decoded> decode(const std::vector<float>& samples, double sampleRate, FrameRate rate);

// libltc's 80 frame bits for a time code, with its own parity handling.
LTCWord frameBits(const Timecode& tc, FrameRate rate);

}  // namespace LibLTC

}  // namespace tickwell::testkit
