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

void TimecodeEngine::judgeCount(const LTCFrame& frame) {
    if (frame.drop) {
        rate_ = FrameRate::fps2997df;
        countKnown_ = countSettled_ = true;
        return;
    }
    int count = 0;
    bool settled = false;
    // A word that opens a second after the word before shows how many labels that second had.
    if (prevRaw_ && prevRaw_->reverse == frame.reverse) {
        for (const int n : FrameRate::counts) {
            const Timecode& last = frame.reverse ? frame.tc : prevRaw_->tc;
            if (last.f == n - 1 && frame.tc == step(prevRaw_->tc, frame.reverse, rateOf(n, false))) {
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
    // A frame number the count cannot have raises it. Without a count, only a number that no
    // smaller count has tells one: :24 may still be 25 or 30 fps.
    if (count > 0 ? frame.tc.f >= count : frame.tc.f >= 25) {
        const auto above = std::find_if(FrameRate::counts.begin(), FrameRate::counts.end(), [&](int n) { return n > frame.tc.f; });
        if (above != FrameRate::counts.end()) {
            count = *above;
            settled = true;
        }
    }
    countKnown_ = count > 0;
    countSettled_ = settled;
    if (countKnown_) rate_ = rateOf(count, false);
}

std::optional<FrameRate> TimecodeEngine::rateShownBy(const LTCFrame& frame) const {
    for (const int n : FrameRate::counts) {
        const FrameRate rate = rateOf(n, frame.drop);
        if (rate.nominal() == rate_.nominal() && rate.isDrop() == rate_.isDrop()) continue;
        if (frame.tc == step(*lastTC_, frame.reverse, rate)) return rate;
    }
    return std::nullopt;
}

void TimecodeEngine::decoded(const LTCFrame& frame, Tick& tick) {
    if (prevRaw_) lengths_.add(static_cast<double>(frame.endSample - prevRaw_->endSample));
    if (lengths_.count() > 0) snapshot_.measuredFPS = sampleRate_ / lengths_.mean();

    if (locked_ && lastTC_) {
        decodedWhileLocked(frame, tick);
    } else {
        judgeCount(frame);
        const bool continues =
            prevRaw_ && prevRaw_->reverse == frame.reverse && frame.tc == step(prevRaw_->tc, frame.reverse);
        consecutive_ = continues ? consecutive_ + 1 : 0;
        recordOutcome(true);
        lastTC_ = frame.tc;
        if (consecutive_ >= 2 && countKnown_) {
            locked_ = true;
            follow(frame, true, tick);
        }
    }
    prevRaw_ = frame;
}

void TimecodeEngine::decodedWhileLocked(const LTCFrame& frame, Tick& tick) {
    if (frame.tc == step(*lastTC_, frame.reverse)) {
        recordOutcome(true);
        // The same count: drop-frame labelling as the word says, the pulled-down rates as measured.
        rate_ = rateOf(rate_.nominal(), frame.drop);
        follow(frame, needsRestart_, tick);
    } else if (const auto shown = rateShownBy(frame)) {
        // The code continues under another count: the rate changed, or the first guess from the
        // measured length was wrong. The ticks before this one may have carried wrong labels.
        recordOutcome(true);
        rate_ = *shown;
        countKnown_ = countSettled_ = true;
        follow(frame, true, tick);
    } else if (candidate_ && frame.tc == step(candidate_->tc, frame.reverse)) {
        recordOutcome(true);
        ++snapshot_.jumps;
        follow(frame, true, tick);
    } else {
        recordOutcome(false);
        candidate_ = frame;
    }
}

void TimecodeEngine::follow(const LTCFrame& frame, bool restart, Tick& tick) {
    candidate_.reset();
    lastTC_ = frame.tc;
    lastEnd_ = static_cast<double>(frame.endSample);
    reverse_ = frame.reverse;
    flywheelUsed_ = 0;
    emit(restart, false, tick);
    needsRestart_ = false;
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
            candidate_.reset();
            needsRestart_ = true;
            flywheelUsed_ = 0;
            // Code that comes back may be another code: its count is judged afresh.
            countSettled_ = false;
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
