/*
 * Moves MIDI between the program and JACK through one AudioPort: the main thread sets the wanted
 * connection, while play and receive work on the port's buffer for the current cycle.
 */
#include "platform/MIDIPort.hpp"

#include <jack/jack.h>
#include <jack/midiport.h>

#include "platform/MainQueue.hpp"

namespace tickwell {

MIDIPort::MIDIPort(AudioSystem& audio, std::string name, bool output)
    : port_(audio, std::move(name), output, JACK_DEFAULT_MIDI_TYPE) {}

void MIDIPort::connectOnly(const std::string& other) {
    MainQueue::assertMainThread();
    port_.connectOnly(other.empty() ? std::vector<std::string>{} : std::vector<std::string>{other});
}

void MIDIPort::play(const AudioSystem::Cycle& cycle, MIDISendQueue& queue) noexcept {
    void* buffer = port_.buffer(cycle.frames);
    if (buffer == nullptr) return;
    // JACK requires this before events are written in a cycle, even when nothing is due.
    jack_midi_clear_buffer(buffer);
    // A message the buffer has no room for is lost, as a driver's send error would lose it.
    queue.takeDue(cycle, [&](std::uint32_t offset, std::span<const std::uint8_t> message) {
        // JACK wants events in time order; takeDue hands out offsets that never decrease.
        jack_midi_event_write(buffer, offset, message.data(), message.size());
    });
}

void MIDIPort::receive(const AudioSystem::Cycle& cycle, FunctionRef<void(std::span<const std::uint8_t>)> message) noexcept {
    void* buffer = port_.buffer(cycle.frames);
    if (buffer == nullptr) return;
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        // The span points into the port's buffer, so the callback must copy what it needs beyond
        // this cycle.
        if (jack_midi_event_get(&event, buffer, i) == 0) message(std::span<const std::uint8_t>(event.buffer, event.size));
    }
}

}  // namespace tickwell
