/*
 * Generates biphase-mark samples one by one, building a new 80-bit word whenever the last has run
 * out; its state carries across render calls of any length.
 */
#include "time/LTCEncoder.hpp"

#include <algorithm>

namespace tickwell {

LTCEncoder::LTCEncoder(double sampleRate, FrameRate rate, const Timecode& start, float amplitude)
    : tc_(start), rate_(rate), amplitude_(amplitude), sampleRate_(sampleRate) {}

void LTCEncoder::buildWord() {
    LTCRenderer::writeFields(bits_, tc_, rate_);
    // A tape played backwards delivers the sync word first, and backwards.
    if (reverse_) std::reverse(bits_.begin(), bits_.end());
    // Stepped after the bits are written, so tc_ already names the next word.
    tc_ = reverse_ ? tc_.previous(rate_) : tc_.next(rate_);
    ++frameCount_;
    halfIndex_ = 0;
}

void LTCEncoder::render(std::span<float> out) {
    const double halfLen = sampleRate_ / (rate_.exact() * 160.0);
    for (float& sample : out) {
        if (phase_ <= 0) {
            if (halfIndex_ > 159) buildWord();
            if (halfIndex_ % 2 == 0 || bits_[static_cast<std::size_t>(halfIndex_ / 2)] == 1) level_ = -level_;
            ++halfIndex_;
            // Added, not assigned, to carry the fraction over: at 44100 Hz and 25 fps a half-bit
            // is 11.025 samples.
            phase_ += halfLen;
        }
        phase_ -= 1;
        sample = level_ * amplitude_;
    }
}

std::vector<float> LTCEncoder::render(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * sampleRate_));
    render(std::span<float>(out));
    return out;
}

}  // namespace tickwell
