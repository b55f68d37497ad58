#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "support/FunctionRef.hpp"
#include "time/EngineSnapshot.hpp"
#include "time/FrameTick.hpp"
#include "time/LTCDecoder.hpp"

namespace tickwell {

// Follows the LTC of one input: meters it, decodes it, measures the rate, locks, accepts jumps,
// flywheels over drop-outs and emits one FrameTick per frame of the running clock.
// Not thread-safe: the owner serialises every access. Real-time safe.
class TimecodeEngine {
public:
    using Tick = FunctionRef<void(const FrameTick&)>;

    TimecodeEngine(double sampleRate, int flywheelFrames);

    // The tick callback runs synchronously, zero or more times.
    void process(std::span<const float> samples, Tick tick);

    const EngineSnapshot& snapshot() const { return snapshot_; }
    int flywheelFrames() const { return flywheelFrames_; }
    void setFlywheelFrames(int frames) { flywheelFrames_ = frames; }
    double sampleRate() const { return sampleRate_; }

    // Clears the four counters and the outcome history (quality is unknown until 8 new outcomes).
    void resetCounters();

private:
    void decoded(const LTCFrame& frame, Tick& tick);
    void measureRate(const LTCFrame& frame);
    void recordOutcome(bool good);
    Timecode step(const Timecode& tc, bool backwards) const;
    double frameLength() const;
    // Takes a read frame as the clock's new position and ticks for it.
    void follow(const LTCFrame& frame, bool restart, Tick& tick);
    void emit(bool restart, bool flywheel, Tick& tick);
    void flywheelCheck(Tick& tick);
    void updateSnapshot();

    int flywheelFrames_;
    EngineSnapshot snapshot_;
    double sampleRate_;
    LTCDecoder decoder_;
    std::int64_t sampleNow_ = 0;
    double peak_ = 0;
    double peakDecayPerSample_;
    bool locked_ = false;
    std::optional<Timecode> lastTC_;
    double lastEnd_ = 0;
    int flywheelUsed_ = 0;
    bool reverse_ = false;
    FrameRate rate_ = FrameRate::fps25;
    std::optional<LTCFrame> prevRaw_;
    int consecutive_ = 0;
    std::optional<LTCFrame> candidate_;
    bool needsRestart_ = true;
    std::array<double, 32> lens_{};
    std::size_t lenIndex_ = 0;
    int lenCount_ = 0;
    double lenSum_ = 0;
    std::uint64_t outcomes_ = 0;  // newest in bit 0, 1 = good
    int outcomeCount_ = 0;
};

}  // namespace tickwell
