#pragma once

#include <cstdint>
#include <vector>

#include "time/FrameRate.hpp"
#include "time/LTCRenderer.hpp"
#include "time/Timecode.hpp"

namespace tickwell::testkit {

// Thin helpers over libltc, the independent LTC implementation the tests compare against.
namespace LibLTC {

// How libltc's generator plays its code.
struct Play {
    bool reverse = false;  // labels descend, the words played backwards as a tape would be
    double speed = 1.0;    // faster or slower than the rate, as a varispeed tape machine would
    // The polarity-correction bit evens every word's ones; generators that leave it at 0
    // (libltc's LTC_NO_PARITY) send about half their words with an odd count.
    bool polarityBit = true;
};

// `frames` words of LTC audio from libltc, starting at `start`, labels ascending unless played
// in reverse. Samples in -1…1.
std::vector<float> encode(double sampleRate, FrameRate rate, const Timecode& start, int frames, Play play = {});

struct Decoded {
    Timecode tc;
    bool drop = false;
    bool reverse = false;
    std::int64_t startSample = 0;  // where libltc places the word in the audio
    std::int64_t endSample = 0;
    LTCWord bits{};  // the 80 frame bits as read
};
// Every word libltc's decoder finds in the audio.
std::vector<Decoded> decode(const std::vector<float>& samples, double sampleRate, FrameRate rate);

// libltc's 80 frame bits for a time code, with its own parity handling.
LTCWord frameBits(const Timecode& tc, FrameRate rate);

}  // namespace LibLTC

}  // namespace tickwell::testkit
