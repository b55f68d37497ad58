#include "time/TimecodeEngine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tickwell {

TimecodeEngine::TimecodeEngine(double sampleRate, int flywheelFrames)
    : flywheelFrames_(flywheelFrames),
      sampleRate_(sampleRate),
      decoder_(sampleRate),
      peakDecayPerSample_(std::exp(-1.0 / (0.3 * sampleRate))) {}

void TimecodeEngine::process(std::span<const float> samples, Tick tick) {
    float blockPeak = 0;
    for (const float x : samples) blockPeak = std::max(blockPeak, std::fabs(x));
    peak_ = std::max(static_cast<double>(blockPeak),
                     peak_ * std::pow(peakDecayPerSample_, static_cast<double>(samples.size())));
    sampleNow_ += static_cast<std::int64_t>(samples.size());

    decoder_.process(samples, [&](const LTCEvent& event) {
        if (event.isFrame()) {
            decoded(event.frame, tick);
        } else {
            recordOutcome(false);
        }
    });
    flywheelCheck(tick);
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

Timecode TimecodeEngine::step(const Timecode& tc, bool backwards) const {
    return backwards ? tc.previous(rate_) : tc.next(rate_);
}

double TimecodeEngine::frameLength() const {
    return lenCount_ > 0 ? lenSum_ / lenCount_ : sampleRate_ / rate_.exact();
}

void TimecodeEngine::measureRate(const LTCFrame& frame) {
    if (prevRaw_) {
        const auto length = static_cast<double>(frame.endSample - prevRaw_->endSample);
        // One frame of a 15 to 40 fps code; an interval spanning a missed word is rejected.
        if (length > sampleRate_ / 40.0 && length < sampleRate_ / 15.0) {
            lenSum_ += length - lens_[lenIndex_];
            lens_[lenIndex_] = length;
            lenIndex_ = (lenIndex_ + 1) % lens_.size();
            lenCount_ = std::min(lenCount_ + 1, static_cast<int>(lens_.size()));
        }
    }
    if (lenCount_ == 0) return;

    const double fps = sampleRate_ / (lenSum_ / lenCount_);
    FrameRate chosen = FrameRate::classify(fps, frame.drop, lenCount_ >= 16);
    // A stray drop-frame flag or a noisy measurement does not break a running lock.
    if (locked_ && chosen.nominal() != rate_.nominal() && frame.tc.f < rate_.nominal() &&
        std::fabs(fps - rate_.exact()) / rate_.exact() < 0.08) {
        chosen = rate_;
    }
    if (chosen.nominal() != rate_.nominal()) {
        locked_ = false;
        needsRestart_ = true;
    }
    rate_ = chosen;
    snapshot_.measuredFPS = fps;
}

void TimecodeEngine::decoded(const LTCFrame& frame, Tick& tick) {
    measureRate(frame);

    if (locked_ && lastTC_) {
        if (frame.tc == step(*lastTC_, frame.reverse)) {
            recordOutcome(true);
            follow(frame, needsRestart_, tick);
        } else if (candidate_ && frame.tc == step(candidate_->tc, frame.reverse)) {
            recordOutcome(true);
            ++snapshot_.jumps;
            follow(frame, true, tick);
        } else {
            recordOutcome(false);
            candidate_ = frame;
        }
    } else {
        const bool continues =
            prevRaw_ && prevRaw_->reverse == frame.reverse && frame.tc == step(prevRaw_->tc, frame.reverse);
        consecutive_ = continues ? consecutive_ + 1 : 0;
        recordOutcome(true);
        lastTC_ = frame.tc;
        if (consecutive_ >= 2) {
            locked_ = true;
            follow(frame, true, tick);
        }
    }
    prevRaw_ = frame;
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

void TimecodeEngine::flywheelCheck(Tick& tick) {
    if (!locked_ || !lastTC_) return;
    const double frameLen = frameLength();
    while (static_cast<double>(sampleNow_) > lastEnd_ + 1.5 * frameLen) {
        if (flywheelUsed_ == 0) ++snapshot_.dropouts;
        if (flywheelUsed_ >= flywheelFrames_) {
            locked_ = false;
            consecutive_ = 0;
            candidate_.reset();
            needsRestart_ = true;
            flywheelUsed_ = 0;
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
    if (lenCount_ > 0 || locked_) {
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
