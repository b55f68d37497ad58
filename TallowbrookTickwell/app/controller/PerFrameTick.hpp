#pragma once

#include "audio/SampleClock.hpp"
#include "time/FrameTick.hpp"

namespace tickwell {

class FaderPlayer;
class MIDIOutput;
class TimeOutputs;

// Carries each input frame to the consumers of running time, in this order: the scene scheduler
// (inside the MIDI output), the fader player, then the output clock, whose frames go out as MTC,
// LTC audio and network packets. So a cue due on a frame leaves before that frame's MTC, and the
// fader planners see the frame between the two.
//
// Runs on the audio input's IO thread (or its test-signal thread) with the input's lock held.
// Lock order: audio input, then MIDI output; audio input, then fader player; audio input, then
// time outputs, then MIDI output, LTC output and network output one at a time. It allocates
// nothing and never waits on a lock the main thread holds across I/O. It holds the three objects,
// never the Controller: everything the views show is collected by the poll.
class PerFrameTick {
public:
    // The three objects outlive every call (the owner stops the input before they go).
    PerFrameTick(MIDIOutput& midi, FaderPlayer& faders, TimeOutputs& outputs) : midi_(&midi), faders_(&faders), outputs_(&outputs) {}

    void operator()(const FrameTick& tick, const SampleClock& clock) const noexcept;

private:
    MIDIOutput* midi_;
    FaderPlayer* faders_;
    TimeOutputs* outputs_;
};

}  // namespace tickwell
