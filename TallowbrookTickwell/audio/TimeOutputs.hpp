#pragma once

#include <mutex>
#include <optional>

#include "audio/LTCOutput.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/NetOutput.hpp"
#include "audio/SampleClock.hpp"
#include "platform/AudioSystem.hpp"
#include "time/FrameTick.hpp"
#include "time/OutputClock.hpp"

namespace tickwell {

// The output side of the running clock: the output clock (offset, rate conversion) and the fan-out
// of each of its frames to MTC, LTC audio and the network, in that order, under one lock.
// Lock order: the audio input's lock, then this one, then the MIDI output's, the LTC output's or
// the network output's lock, one at a time.
class TimeOutputs {
public:
    explicit TimeOutputs(AudioSystem& audio);
    TimeOutputs(const TimeOutputs&) = delete;
    TimeOutputs& operator=(const TimeOutputs&) = delete;

    LTCOutput& ltc() { return ltc_; }
    NetOutput& net() { return net_; }

    // The output rate (none: the input's), the offset and its sign; a change restarts the
    // output clock's sequence.
    void setClock(std::optional<FrameRate> rate, const Timecode& offset, bool negative);
    // The last output frame, for display.
    std::optional<FrameTick> last() const;

    // One input frame, on the input's IO thread: every output frame it yields goes out, MTC
    // through `midi`. Real-time safe.
    void handle(const FrameTick& tick, MIDIOutput& midi, const SampleClock& clock);

private:
    // Called for each output frame inside the output clock, with the lock held.
    void outputFrame(const FrameTick& frame, MIDIOutput& midi, const SampleClock& clock);

    LTCOutput ltc_;
    NetOutput net_;
    OutputClock clock_;
    mutable std::mutex mutex_;  // guards clock_
};

}  // namespace tickwell
