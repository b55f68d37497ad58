/*
 * Passes each input frame through clock_, which calls outputFrame for every output frame it
 * yields, and fans that frame out to the three outputs. mutex_ is held for the whole pass, so
 * setClock cannot change the rate or offset between the output frames of one input frame.
 */
#include "audio/TimeOutputs.hpp"

namespace tickwell {

TimeOutputs::TimeOutputs(AudioSystem& audio) : ltc_(audio) {}

void TimeOutputs::setClock(std::optional<FrameRate> rate, const Timecode& offset, bool negative) {
    std::lock_guard guard(mutex_);
    // The comparison needs the old settings, so it precedes the setters; setting the same values
    // again does not restart the sequence.
    if (rate != clock_.outputRate() || offset != clock_.offset() || negative != clock_.offsetNegative()) clock_.markRestart();
    clock_.setOutputRate(rate);
    clock_.setOffset(offset);
    clock_.setOffsetNegative(negative);
}

std::optional<FrameTick> TimeOutputs::last() const {
    std::lock_guard guard(mutex_);
    return clock_.last();
}

void TimeOutputs::handle(const FrameTick& tick, MIDIOutput& midi, const SampleClock& clock) {
    std::lock_guard guard(mutex_);
    clock_.handle(tick, [&](const FrameTick& frame) { outputFrame(frame, midi, clock); });
}

void TimeOutputs::outputFrame(const FrameTick& frame, MIDIOutput& midi, const SampleClock& clock) {
    midi.sendMTC(frame, clock);
    if (!frame.reverse) {
        const std::uint64_t start = clock(frame.startSample);
        // The length is the difference of two truncated times, so start plus length lands exactly
        // on the computed end.
        const std::uint64_t end = clock(frame.startSample + frame.frameLen);
        ltc_.enqueue(frame.tc, frame.rate, start, end - start, clock.frame(frame.startSample));
    }
    net_.sendNetFrame(frame, clock);
}

}  // namespace tickwell
