/*
 * Appends LTC words and silence to one sample buffer. Level and fractional position carry over
 * from call to call, so words join without a seam.
 */
#include "LTCSignal.hpp"

namespace tickwell::testkit {

LTCSignal& LTCSignal::words(Timecode start, int count, FrameRate rate) {
    for (int i = 0; i < count; ++i) {
        word(start, rate);
        start = start.next(rate);
    }
    return *this;
}

LTCWord LTCSignal::bits(const Timecode& tc, FrameRate rate) const {
    if (polarityBit_) return LTCRenderer::frameBits(tc, rate);
    LTCWord word;
    LTCRenderer::writeFields(word, tc, rate);
    return word;
}

LTCSignal& LTCSignal::word(const Timecode& tc, FrameRate rate) { return word(bits(tc, rate), rate.exact()); }

LTCSignal& LTCSignal::word(const LTCWord& bits, double fps) {
    // A word is 160 half bits: 12 samples each at 48 kHz and 25 fps.
    const double halfLen = sampleRate_ / (fps * 160.0);
    for (int half = 0; half < 160; ++half) {
        // Every bit starts with a flip; a 1 flips again halfway.
        if (half % 2 == 0 || bits[static_cast<std::size_t>(half / 2)] == 1) level_ = -level_;
        phase_ += halfLen;
        // The fraction is kept, so lengths like 9.1875 samples do not drift.
        while (phase_ >= 1.0) {
            samples_.push_back(level_);
            phase_ -= 1.0;
        }
    }
    return *this;
}

LTCSignal& LTCSignal::silence(double seconds) {
    samples_.insert(samples_.end(), static_cast<std::size_t>(seconds * sampleRate_), 0.0f);
    return *this;
}

}  // namespace tickwell::testkit
