#include "time/LTCRenderer.hpp"

#include <algorithm>
#include <numeric>

namespace tickwell {

namespace {

constexpr std::array<std::uint8_t, 16> syncWord{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};

// Frames in one window of the delay statistics, and the margin kept above the observed need.
constexpr int windowFrames = 250;
constexpr double marginSeconds = 0.003;
// The delay never grows past this; later frames then simply play late.
constexpr double maxDelaySeconds = 0.25;
// A frame is shortened by at most this share of its length while the delay shrinks.
constexpr double maxShortening = 0.005;

void put(LTCWord& word, int first, int count, int value) {
    for (int i = 0; i < count; ++i) word[static_cast<std::size_t>(first + i)] = static_cast<std::uint8_t>((value >> i) & 1);
}

}  // namespace

void LTCRenderer::writeFields(LTCWord& word, const Timecode& tc, FrameRate rate) {
    word.fill(0);
    put(word, 0, 4, tc.f % 10);
    put(word, 8, 2, tc.f / 10);
    word[10] = rate.isDrop() ? 1 : 0;
    put(word, 16, 4, tc.s % 10);
    put(word, 24, 3, tc.s / 10);
    put(word, 32, 4, tc.m % 10);
    put(word, 40, 3, tc.m / 10);
    put(word, 48, 4, tc.h % 10);
    put(word, 56, 2, tc.h / 10);
    std::copy(syncWord.begin(), syncWord.end(), word.begin() + 64);
}

LTCWord LTCRenderer::frameBits(const Timecode& tc, FrameRate rate) {
    LTCWord word;
    writeFields(word, tc, rate);
    const int ones = std::accumulate(word.begin(), word.end(), 0);
    if (ones % 2 != 0) word[rate == FrameRate::fps25 ? 59 : 27] = 1;
    return word;
}

LTCRenderer::LTCRenderer(double sampleRate, double ticksPerSample) : sampleRate_(sampleRate), ticksPerSample_(ticksPerSample) {}

LTCRenderer LTCRenderer::onOutputSamples(double sampleRate) {
    LTCRenderer renderer(sampleRate, 1.0);
    renderer.onSamples_ = true;
    return renderer;
}

void LTCRenderer::enqueue(const Timecode& tc, FrameRate rate, std::uint64_t start, std::uint64_t duration) {
    if (count_ == queueCapacity) return;
    queued(count_) = Queued{tc, rate, start, duration, std::nullopt};
    ++count_;
}

void LTCRenderer::reset() {
    head_ = 0;
    count_ = 0;
    active_ = false;
    half_ = 160;
    delaySamples_ = 0;
    neededMax_ = 0;
    neededPrev_ = 0;
    neededFrames_ = 0;
    windowsFull_ = 0;
}

void LTCRenderer::render(std::span<float> out, std::uint64_t hostFirst) {
    const double first = static_cast<double>(hostFirst);
    for (std::size_t i = 0; i < count_; ++i) {
        Queued& frame = queued(i);
        if (!frame.seenAt) frame.seenAt = first;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double playAt = first + static_cast<double>(i) * ticksPerSample_;
        // On samples, a frame whose whole length passed before it could play (it came late, or
        // its samples fell in cycles the server skipped) is gone: its successors keep their places.
        while (onSamples_ && count_ > 0 && playAt >= static_cast<double>(queue_[head_].start + queue_[head_].duration)) pop();
        if (count_ > 0 && playAt >= static_cast<double>(queue_[head_].start) + delaySamples_ * ticksPerSample_) {
            startFrame(pop(), playAt);
        }
        out[i] = nextSample(playAt);
    }
}

LTCRenderer::Queued LTCRenderer::pop() {
    const Queued frame = queue_[head_];
    head_ = (head_ + 1) % queueCapacity;
    --count_;
    return frame;
}

void LTCRenderer::startFrame(const Queued& frame, double playAt) {
    const double c = ticksPerSample_;
    const double start = static_cast<double>(frame.start);
    const double durationSamples = static_cast<double>(frame.duration) / c;
    const double late = (playAt - start - delaySamples_ * c) / c;
    double shorten = 0;
    if (onSamples_) {
        // Sample positions do not jitter, and a frame that came late did so once (cycles missed,
        // or a prediction made after its start): it joins where it stands, and the delay stays.
    } else if (late > 1 && delaySamples_ < maxDelaySeconds * sampleRate_) {
        delaySamples_ += late;
        neededMax_ = 0;
        neededPrev_ = 0;
        neededFrames_ = 0;
        windowsFull_ = 0;
    } else {
        const double seen = frame.seenAt.value_or(playAt);
        neededMax_ = std::max(neededMax_, std::max(0.0, (seen - start) / c));
        if (++neededFrames_ == windowFrames) {
            neededPrev_ = neededMax_;
            neededMax_ = 0;
            neededFrames_ = 0;
            ++windowsFull_;
        }
        if (windowsFull_ > 0) {
            const double target = std::max(neededMax_, neededPrev_) + marginSeconds * sampleRate_;
            if (delaySamples_ > target) {
                shorten = std::min(maxShortening * durationSamples, delaySamples_ - target);
                delaySamples_ -= shorten;
            }
        }
    }
    bits_ = frameBits(frame.tc, frame.rate);
    half_ = 0;
    // Played shorter by what the delay shrank, so the next frame starts on time.
    halfLen_ = (durationSamples - shorten) / 160.0;
    phase_ = 0;
    active_ = true;
    ++framesPlayed_;
    silenceAt_ = static_cast<std::uint64_t>(start + 3.0 * static_cast<double>(frame.duration) + delaySamples_ * c);
    if (onSamples_) {
        for (double passed = 0; passed < late; ++passed) step();
    }
}

float LTCRenderer::nextSample(double playAt) {
    if (!active_) return 0;
    if (playAt > static_cast<double>(silenceAt_)) {
        // No new frame for three frame lengths: fall silent and build the delay up again later.
        active_ = false;
        half_ = 160;
        delaySamples_ = 0;
        return 0;
    }
    step();
    return level_ * amplitude_;
}

void LTCRenderer::step() {
    if (phase_ <= 0 && half_ <= 159) {
        if (half_ % 2 == 0 || bits_[static_cast<std::size_t>(half_ / 2)] == 1) level_ = -level_;
        ++half_;
        phase_ += halfLen_;
    }
    phase_ -= 1;
}

}  // namespace tickwell
