#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One LTC word: 80 bits in transmission order, each 0 or 1.
using LTCWord = std::array<std::uint8_t, 80>;

// Plays queued output frames as LTC on an output whose sample clock is not the input's: each
// frame starts when the play-out time of a sample reaches the frame's host start time plus an
// adaptive delay, which grows at once to cover a late frame and shrinks slowly toward the
// observed scheduling jitter plus a small margin.
//
// Its times may instead count the output's own samples (as JACK's frame time does when input
// and output share a graph): then every frame starts on its sample exactly and there is no delay.
// A frame that comes after its start (cycles the server missed, a prediction made late) joins in
// progress, the part already past cut off, and one whose whole length passed is dropped: no
// frame ever moves the ones after it.
// Not thread-safe: the owner serialises every call. render() allocates nothing.
class LTCRenderer {
public:
    // The one builder of the LTC word: every LTC the program emits takes its bits from here.
    // Fields least significant bit first; the polarity bit (27, or 59 at 25 fps) makes the count
    // of ones even so every word starts with the same polarity. Pure, allocation-free, any thread.
    static LTCWord frameBits(const Timecode& tc, FrameRate rate);

    // Writes the time fields, the drop flag and the sync word into `word`, with no polarity
    // correction; shared with the free-running encoder.
    static void writeFields(LTCWord& word, const Timecode& tc, FrameRate rate);

    static constexpr std::size_t queueCapacity = 64;

    // Times in host-clock ticks, `ticksPerSample` to one output sample.
    LTCRenderer(double sampleRate, double ticksPerSample);
    // Times counting output samples.
    static LTCRenderer onOutputSamples(double sampleRate);

    // Queues a frame that begins at host time `start` and lasts `duration` ticks; dropped when
    // the queue is full.
    void enqueue(const Timecode& tc, FrameRate rate, std::uint64_t start, std::uint64_t duration);

    // Fills `out`, whose first sample is played at host time `hostFirst`.
    void render(std::span<float> out, std::uint64_t hostFirst);

    // Empties the queue and forgets the delay and its statistics.
    void reset();

    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    double delaySamples() const { return delaySamples_; }
    int framesPlayed() const { return framesPlayed_; }

private:
    struct Queued {
        Timecode tc;
        FrameRate rate = FrameRate::fps25;
        std::uint64_t start = 0;
        std::uint64_t duration = 0;
        std::optional<double> seenAt;  // host time of the first buffer that found it queued
    };

    Queued& queued(std::size_t i) { return queue_[(head_ + i) % queueCapacity]; }
    Queued pop();
    void startFrame(const Queued& frame, double playAt);
    float nextSample(double playAt);
    // One sample of the word: the level changes where a half-bit begins.
    void step();

    float amplitude_ = 0.126f;
    double sampleRate_;
    double ticksPerSample_;
    bool onSamples_ = false;
    std::array<Queued, queueCapacity> queue_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    LTCWord bits_{};
    int half_ = 160;  // half-bit being played; 160: the word is finished
    double halfLen_ = 1;
    double phase_ = 0;  // samples left in the current half-bit
    float level_ = 1;
    bool active_ = false;
    std::uint64_t silenceAt_ = 0;
    double delaySamples_ = 0;
    int framesPlayed_ = 0;
    double neededMax_ = 0;   // largest delay needed in the current window
    double neededPrev_ = 0;  // ... and in the previous complete window
    int neededFrames_ = 0;
    int windowsFull_ = 0;    // complete windows since the delay was last raised
};

}  // namespace tickwell
