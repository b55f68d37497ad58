/*
 * Makes the three calls in turn on the caller's thread; being noexcept, an exception escaping one
 * ends the program.
 */
#include "app/controller/PerFrameTick.hpp"

#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "faders/FaderPlayer.hpp"

namespace tickwell {

void PerFrameTick::operator()(const FrameTick& tick, const SampleClock& clock) const noexcept {
    midi_->schedulerTick(tick, clock);
    faders_->tick(tick);
    outputs_->handle(tick, *midi_, clock);
}

}  // namespace tickwell
