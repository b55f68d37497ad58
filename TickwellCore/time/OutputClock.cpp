#include "time/OutputClock.hpp"

#include <cmath>

namespace tickwell {

namespace {

// Labels per second. Only drop-frame counts real 29.97 frames; non-drop 29.97 and 23.976 are
// converted by their labels, as if they ran at 30 and 24.
double labelRate(FrameRate rate) { return rate.isDrop() ? rate.exact() : rate.nominal(); }

// Keeps an output frame that starts on an input frame's boundary in exactly one input frame.
constexpr double boundarySlack = 0.000001;

}  // namespace

void OutputClock::handle(const FrameTick& tick, Emit emit) {
    if (outputRate_ && *outputRate_ != tick.rate) {
        convert(tick, *outputRate_, emit);
    } else {
        passThrough(tick, emit);
    }
}

void OutputClock::passThrough(const FrameTick& tick, Emit& emit) {
    FrameTick out = tick;
    out.tc = Timecode::fromFrameNumber(tick.tc.frameNumber(tick.rate) + offsetFrames(tick.rate), tick.rate);
    out.restart = tick.restart || pendingRestart_;
    send(out, emit);
}

void OutputClock::convert(const FrameTick& tick, FrameRate to, Emit& emit) {
    // The converted clock restarts when forward motion resumes.
    if (tick.reverse) {
        pendingRestart_ = true;
        return;
    }
    if (tick.restart) pendingRestart_ = true;

    const double rin = labelRate(tick.rate);
    const double rout = labelRate(to);
    const double start = static_cast<double>(tick.tc.frameNumber(tick.rate)) / rin;
    const double end = start + 1.0 / rin - boundarySlack;
    const std::int64_t offset = offsetFrames(to);

    for (auto k = static_cast<std::int64_t>(std::ceil(rout * start - boundarySlack));
         static_cast<double>(k) / rout < end; ++k) {
        FrameTick out;
        out.tc = Timecode::fromFrameNumber(k + offset, to);
        out.rate = to;
        out.startSample = tick.startSample + (static_cast<double>(k) / rout - start) * rin * tick.frameLen;
        out.frameLen = tick.frameLen * rin / rout;
        out.reverse = false;
        out.restart = pendingRestart_;
        out.flywheel = tick.flywheel;
        send(out, emit);
    }
}

std::int64_t OutputClock::offsetFrames(FrameRate rate) const {
    const std::int64_t frames = offset_.frameNumber(rate);
    return offsetNegative_ ? -frames : frames;
}

void OutputClock::send(const FrameTick& out, Emit& emit) {
    pendingRestart_ = false;
    last_ = out;
    emit(out);
}

}  // namespace tickwell
