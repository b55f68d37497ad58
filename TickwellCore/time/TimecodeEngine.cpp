#include "time/TimecodeEngine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tickwell {

TimecodeEngine::TimecodeEngine(double sampleRate, int flywheelFrames)
    : flywheelFrames_(flywheelFrames),
      sampleRate_(sampleRate),
      decoder_(sampleRate),
      peakDecayPerSample_(std::exp(-1.0 / (0.3 * sampleRate))),
      lengths_(sampleRate) {}

void TimecodeEngine::process(std::span<const float> samples, Tick tick) {
    float blockPeak = 0;
    for (const float x : samples) blockPeak = std::max(blockPeak, std::fabs(x));
    // Samples that are no number fall out of the maximum; an infinite one would hold the meter at
    // +inf dB for good, so its block shows no level.
    if (std::isinf(blockPeak)) blockPeak = 0;
    peak_ = std::max(static_cast<double>(blockPeak),
                     peak_ * std::pow(peakDecayPerSample_, static_cast<double>(samples.size())));
    sampleNow_ += static_cast<std::int64_t>(samples.size());

    decoder_.process(samples, [&](const LTCEvent& event) {
        // Frames overdue before this word are predicted first: in a long block a short drop-out
        // would otherwise be seen only at the block's end, after the words that followed it.
        flywheelCheck(decoder_.position(), tick);
        if (event.isFrame()) {
            decoded(event.frame, tick);
        } else {
            recordOutcome(false);
        }
    });
    flywheelCheck(sampleNow_, tick);
    updateSnapshot();
}

void TimecodeEngine::skip(std::int64_t samples, Tick tick) {
    if (samples <= 0) return;
    peak_ *= std::pow(peakDecayPerSample_, static_cast<double>(samples));
    sampleNow_ += samples;
    decoder_.skip(samples);
    flywheelCheck(sampleNow_, tick);
    updateSnapshot();
}

void TimecodeEngine::resetCounters() {
    snapshot_.goodFrames = 0;
    snapshot_.badFrames = 0;
    snapshot_.jumps = 0;
    snapshot_.dropouts = 0;
    outcomes_ = 0;
    outcomeCount_ = 0;
    snapshot_.quality.reset();
}

void TimecodeEngine::recordOutcome(bool good) {
    outcomes_ = (outcomes_ << 1) | (good ? 1u : 0u);
    outcomeCount_ = std::min(outcomeCount_ + 1, 64);
    if (good) {
        ++snapshot_.goodFrames;
    } else {
        ++snapshot_.badFrames;
    }
}

Timecode TimecodeEngine::step(const Timecode& tc, bool backwards, FrameRate rate) {
    return backwards ? tc.previous(rate) : tc.next(rate);
}

double TimecodeEngine::frameLength() const {
    return lengths_.count() > 0 ? lengths_.mean() : sampleRate_ / rate_.exact();
}

FrameRate TimecodeEngine::rateOf(int count, bool drop) const {
    const double fps = lengths_.count() > 0 ? sampleRate_ / lengths_.mean() : 0.0;
    return FrameRate::ofCount(count, drop, fps, lengths_.precise());
}

bool TimecodeEngine::measuredNames(int count) const {
    return lengths_.count() > 0 && FrameRate::countNear(sampleRate_ / lengths_.mean()) == count;
}

bool TimecodeEngine::continuesPrevious(const LTCFrame& frame, FrameRate rate) const {
    // Only the word right before: after a missed word, :23 then :00 would pass for 24 fps.
    return prevRaw_ && prevRaw_->reverse == frame.reverse &&
           static_cast<double>(frame.endSample - prevRaw_->endSample) < 1.5 * frameLength() &&
           frame.tc == step(prevRaw_->tc, frame.reverse, rate);
}

void TimecodeEngine::judgeCount(const LTCFrame& frame) {
    int count = 0;
    bool settled = false;
    // A word that opens a second after the word before shows how many labels that second had.
    // Backwards the word before opens its second: a step inside one second shows nothing.
    if (prevRaw_ && prevRaw_->reverse == frame.reverse) {
        const Timecode& opens = frame.reverse ? prevRaw_->tc : frame.tc;
        const Timecode& last = frame.reverse ? frame.tc : prevRaw_->tc;
        for (const int n : FrameRate::counts) {
            if (opens.f == 0 && last.f == n - 1 && continuesPrevious(frame, rateOf(n, false))) {
                count = n;
                settled = true;
            }
        }
    }
    if (count == 0 && countSettled_) {
        count = rate_.nominal();
        settled = true;
    }
    if (count == 0 && lengths_.count() > 0) count = FrameRate::countNear(sampleRate_ / lengths_.mean()).value_or(0);
    // One damaged word may show anything: against a count the measured length names, a count
    // shown by a word holds only when the word before showed it too and this word continues it.
    const auto shown = countShownBy(frame, count);
    if (shown && (*shown == count || !measuredNames(count) ||
                  (prevRaw_ && countShownBy(*prevRaw_, count) == shown && continuesPrevious(frame, rateOf(*shown, frame.drop))))) {
        count = *shown;
        settled = true;
    }
    countKnown_ = count > 0;
    countSettled_ = settled;
    if (countKnown_) rate_ = rateOf(count, dropLabelling(frame));
}

std::optional<int> TimecodeEngine::countShownBy(const LTCFrame& word, int count) {
    if (word.drop) return 30;
    // Without a count, only a number that no smaller count has tells one: :24 may still be 25
    // or 30 fps.
    if (word.tc.f < (count > 0 ? count : 25)) return std::nullopt;
    const auto above = std::find_if(FrameRate::counts.begin(), FrameRate::counts.end(), [&](int n) { return n > word.tc.f; });
    if (above == FrameRate::counts.end()) return std::nullopt;
    return *above;
}

bool TimecodeEngine::dropLabelling(const LTCFrame& frame) const {
    return prevRaw_ && prevRaw_->drop == frame.drop ? frame.drop : rate_.isDrop();
}

std::optional<FrameRate> TimecodeEngine::rateShownBy(const LTCFrame& frame) const {
    for (const int n : FrameRate::counts) {
        const FrameRate rate = rateOf(n, frame.drop);
        if (rate.nominal() == rate_.nominal() && rate.isDrop() == rate_.isDrop()) continue;
        // Both labels must be the count's own: :24 steps to :00 under 24 as well as under 25.
        if (lastTC_->f >= n || frame.tc.f >= n) continue;
        if (frame.tc == step(*lastTC_, frame.reverse, rate)) return rate;
    }
    return std::nullopt;
}

bool TimecodeEngine::sound(const LTCFrame& first, const LTCFrame& second) const {
    return !polarity_.shown() || (first.parity && second.parity);
}

int TimecodeEngine::wordsToMove(int held) const {
    const int known = std::min(outcomeCount_ - held, 16);
    if (known <= 0) return 2;
    const std::uint64_t before = (outcomes_ >> held) & ((std::uint64_t{1} << known) - 1);
    return known - std::popcount(before) >= 2 ? 3 : 2;
}

void TimecodeEngine::decoded(const LTCFrame& frame, Tick& tick) {
    if (prevRaw_) lengths_.add(static_cast<double>(frame.endSample - prevRaw_->endSample));
    if (lengths_.count() > 0) snapshot_.measuredFPS = sampleRate_ / lengths_.mean();
    const bool continues = continuesPrevious(frame, rate_);

    if (locked_ && lastTC_) {
        decodedWhileLocked(frame, tick);
    } else {
        judgeCount(frame);
        consecutive_ = continuesPrevious(frame, rate_) ? consecutive_ + 1 : 0;
        recordOutcome(true);
        lastTC_ = frame.tc;
        if (consecutive_ >= 2 && countKnown_) {
            locked_ = true;
            follow(frame, true, tick);
        }
    }
    // The words taken that continue the one before are the source's own, but for the odd one that
    // noise damaged outside its time fields. Words held for a jump may be damaged ones: a pair
    // damaged alike would otherwise wipe out the evidence that refuses it.
    if (continues && !candidate_) polarity_.note(frame.parity);
    prevRaw_ = frame;
}

void TimecodeEngine::decodedWhileLocked(const LTCFrame& frame, Tick& tick) {
    if (frame.tc == step(*lastTC_, frame.reverse)) {
        recordOutcome(true);
        // The same count: drop-frame labelling as the words say, the pulled-down rates as measured.
        rate_ = rateOf(rate_.nominal(), dropLabelling(frame));
        follow(frame, needsRestart_, tick);
        return;
    }
    // The count under which the word continues the words held: another one, or the clock's own
    // where the code jumped.
    std::optional<FrameRate> continuing;
    if (candidate_ && sound(*candidate_, frame)) {
        if (candidateRate_ && frame.tc == step(candidate_->tc, frame.reverse, *candidateRate_)) {
            continuing = candidateRate_;
        } else if (frame.tc == step(candidate_->tc, frame.reverse)) {
            continuing = rate_;
        }
    }
    if (continuing && candidateRun_ + 1 >= wordsToMove(candidateRun_)) {
        recordOutcome(true);
        if (continuing == candidateRate_) {
            // The rate changed, or the first guess from the measured length was wrong. The ticks
            // before this one may have carried wrong labels.
            rate_ = *continuing;
            countKnown_ = countSettled_ = true;
        } else {
            ++snapshot_.jumps;
        }
        follow(frame, true, tick);
        return;
    }
    // A word that continues the clock only under another count, or not at all, may be a damaged
    // one: it waits for the next words to confirm it, and meanwhile the flywheel runs on.
    recordOutcome(false);
    if (continuing) {
        ++candidateRun_;
        if (continuing != candidateRate_) candidateRate_.reset();
    } else {
        candidateRun_ = 1;
        candidateRate_ = rateShownBy(frame);
    }
    candidate_ = frame;
}

void TimecodeEngine::follow(const LTCFrame& frame, bool restart, Tick& tick) {
    dropCandidate();
    lastTC_ = frame.tc;
    lastEnd_ = static_cast<double>(frame.endSample);
    reverse_ = frame.reverse;
    flywheelUsed_ = 0;
    emit(restart, false, tick);
    needsRestart_ = false;
}

void TimecodeEngine::dropCandidate() {
    candidate_.reset();
    candidateRate_.reset();
    candidateRun_ = 0;
}

void TimecodeEngine::emit(bool restart, bool flywheel, Tick& tick) {
    if (!lastTC_) return;
    const double frameLen = frameLength();
    // A word is recognised when it ends, as the next frame begins: the tick describes the frame
    // after that one, so it reaches consumers about one frame early.
    FrameTick t;
    t.tc = step(step(*lastTC_, reverse_), reverse_);
    t.rate = rate_;
    t.startSample = lastEnd_ + frameLen;
    t.frameLen = frameLen;
    t.reverse = reverse_;
    t.restart = restart;
    t.flywheel = flywheel;
    tick(t);
}

void TimecodeEngine::flywheelCheck(std::int64_t now, Tick& tick) {
    if (!locked_ || !lastTC_) return;
    const double frameLen = frameLength();
    while (static_cast<double>(now) > lastEnd_ + 1.5 * frameLen) {
        if (flywheelUsed_ == 0) ++snapshot_.dropouts;
        if (flywheelUsed_ >= flywheelFrames_) {
            locked_ = false;
            consecutive_ = 0;
            dropCandidate();
            needsRestart_ = true;
            flywheelUsed_ = 0;
            // Code that comes back may be another code: its count and polarity bit are judged afresh.
            countSettled_ = false;
            polarity_.reset();
            return;
        }
        ++flywheelUsed_;
        lastTC_ = step(*lastTC_, reverse_);
        lastEnd_ += frameLen;
        emit(false, true, tick);
    }
}

void TimecodeEngine::updateSnapshot() {
    bool signal = false;
    if (peak_ > 1e-6) {
        snapshot_.peakDB = 20.0 * std::log10(peak_);
        signal = snapshot_.peakDB > -60.0;
    } else {
        snapshot_.peakDB = -120.0;
    }
    if (!signal && !locked_) {
        outcomes_ = 0;
        outcomeCount_ = 0;
    }
    if (outcomeCount_ >= 8) {
        snapshot_.quality = static_cast<double>(std::popcount(outcomes_)) / outcomeCount_;
    } else {
        snapshot_.quality.reset();
    }
    snapshot_.reverse = reverse_;
    if (countKnown_ || locked_) {
        snapshot_.rate = rate_;
    } else {
        snapshot_.rate.reset();
    }
    if (locked_) {
        snapshot_.state = flywheelUsed_ > 0 ? LockState::flywheel : LockState::running;
        snapshot_.tc = step(*lastTC_, reverse_);
    } else if (signal) {
        snapshot_.state = consecutive_ > 0 ? LockState::locking : LockState::noCode;
    } else {
        snapshot_.state = LockState::noSignal;
    }
}

}  // namespace tickwell
