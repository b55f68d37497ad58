#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "support/FunctionRef.hpp"
#include "time/EngineSnapshot.hpp"
#include "time/FrameLengthMeter.hpp"
#include "time/FrameTick.hpp"
#include "time/LTCDecoder.hpp"
#include "time/PolarityEvidence.hpp"

namespace tickwell {

// Follows the LTC of one input: meters it, decodes it, measures the rate, locks, accepts jumps,
// flywheels over drop-outs and emits one FrameTick per frame of the running clock.
//
// The rate's label count (24, 25 or 30) is read from the words themselves: a word numbered at or
// above the count, a second that ends after a given frame, the drop-frame flag. The measured
// frame length alone only names the count of code played at its nominal speed (within 1 %), and
// tells 23.976 from 24 and 29.97 from 30; code played off its speed locks once its frame numbers
// have shown the count. A single word never changes a count the measured length names: noise
// may have hit its frame digits. While locked, the count changes only with two words in a row
// that continue the clock under the new count: the second one's tick carries the new rate and
// restarts; until then the first is a bad word and the flywheel runs on at the old count.
// Noise that damages words damages several in a row alike, so where two of the sixteen words
// before were bad, a jump or a new count takes three words in a row. From a source seen to set
// the polarity bit, they must moreover have an even count of ones; a source that leaves the bit
// at 0 sends odd words about every other time, and its code is followed by the same words as any.
//
// Not thread-safe: the owner serialises every access. Real-time safe.
class TimecodeEngine {
public:
    using Tick = FunctionRef<void(const FrameTick&)>;

    TimecodeEngine(double sampleRate, int flywheelFrames);

    // The tick callback runs synchronously, zero or more times. Predicted frames come in time
    // order with the read ones, whatever the length of the block.
    void process(std::span<const float> samples, Tick tick);
    // `samples` of audio that never arrived (cycles the audio server skipped): the timeline moves
    // on over them, so the frames that follow keep their sample positions, and the flywheel
    // covers the words lost with them.
    void skip(std::int64_t samples, Tick tick);

    const EngineSnapshot& snapshot() const { return snapshot_; }
    int flywheelFrames() const { return flywheelFrames_; }
    void setFlywheelFrames(int frames) { flywheelFrames_ = frames; }
    double sampleRate() const { return sampleRate_; }

    // Clears the four counters and the outcome history (quality is unknown until 8 new outcomes).
    void resetCounters();

private:
    void decoded(const LTCFrame& frame, Tick& tick);
    void decodedWhileLocked(const LTCFrame& frame, Tick& tick);
    // Unlocked: the label count that the word, the word before and the measurement show.
    void judgeCount(const LTCFrame& frame);
    // Locked: a rate of another count (or drop-frame labelling) under which the word continues
    // the clock where the current rate does not.
    std::optional<FrameRate> rateShownBy(const LTCFrame& frame) const;
    // Two words in a row may move the clock elsewhere: neither broke the polarity bit of a
    // source seen to set it.
    bool sound(const LTCFrame& first, const LTCFrame& second) const;
    // Words in a row that move the clock elsewhere: two, or three when two of the sixteen words
    // before the `held` ones (the newest outcomes) were bad.
    int wordsToMove(int held) const;
    // Forgets the words held for a jump or a new count.
    void dropCandidate();
    // The larger label count that a word shows against `count` (0: none known yet): 30 by the
    // drop-frame flag, or the first count above a frame number that `count` cannot have.
    static std::optional<int> countShownBy(const LTCFrame& word, int count);
    // Drop-frame labelling as this word and the one before agree on it; else as it was.
    bool dropLabelling(const LTCFrame& frame) const;
    // The measured frame length lies within 1 % of a rate with `count` labels a second.
    bool measuredNames(int count) const;
    // The word follows the word before, in the same direction, under `rate`.
    bool continuesPrevious(const LTCFrame& frame, FrameRate rate) const;
    FrameRate rateOf(int count, bool drop) const;
    void recordOutcome(bool good);
    Timecode step(const Timecode& tc, bool backwards) const { return step(tc, backwards, rate_); }
    static Timecode step(const Timecode& tc, bool backwards, FrameRate rate);
    double frameLength() const;
    // Takes a read frame as the clock's new position and ticks for it.
    void follow(const LTCFrame& frame, bool restart, Tick& tick);
    void emit(bool restart, bool flywheel, Tick& tick);
    // Predicts every frame whose word is overdue at sample position `now`.
    void flywheelCheck(std::int64_t now, Tick& tick);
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
    bool countKnown_ = false;    // rate_'s label count is known (unlocked: may still be a guess)
    bool countSettled_ = false;  // ... and rests on the words' own numbers, not the measurement
    std::optional<LTCFrame> prevRaw_;
    int consecutive_ = 0;
    std::optional<LTCFrame> candidate_;
    std::optional<FrameRate> candidateRate_;  // another count under which candidate_ continued the clock
    int candidateRun_ = 0;                    // words held in a row, candidate_ the last
    bool needsRestart_ = true;
    PolarityEvidence polarity_;  // from the words that continue the one before
    FrameLengthMeter lengths_;
    std::uint64_t outcomes_ = 0;  // newest in bit 0, 1 = good
    int outcomeCount_ = 0;
};

}  // namespace tickwell
