#include "platform/MIDIPort.hpp"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <vector>

#include "platform/MainQueue.hpp"

namespace tickwell {

MIDIPort::MIDIPort(AudioSystem& audio, std::string name, bool output)
    : audio_(audio), name_(std::move(name)), output_(output) {}

bool MIDIPort::open() {
    MainQueue::assertMainThread();
    if (port_ == nullptr) port_ = audio_.registerPort(name_, output_, JACK_DEFAULT_MIDI_TYPE);
    return port_ != nullptr;
}

void MIDIPort::close() {
    MainQueue::assertMainThread();
    if (port_ == nullptr) return;
    audio_.releasePort(port_);
    port_ = nullptr;
}

std::string MIDIPort::fullName() const { return port_ != nullptr ? jack_port_name(port_) : std::string(); }

int MIDIPort::connectOnly(const std::string& other) {
    MainQueue::assertMainThread();
    if (port_ == nullptr) return other.empty() ? 0 : static_cast<int>(JackFailure);
    const std::string ours = fullName();
    std::vector<std::string> connected;
    if (const char** names = jack_port_get_connections(port_)) {
        for (const char** name = names; *name != nullptr; ++name) connected.emplace_back(*name);
        jack_free(static_cast<void*>(names));
    }
    bool present = false;
    for (const std::string& peer : connected) {
        if (peer == other) {
            present = true;
        } else {
            output_ ? audio_.disconnect(ours, peer) : audio_.disconnect(peer, ours);
        }
    }
    if (present || other.empty()) return 0;
    return output_ ? audio_.connect(ours, other) : audio_.connect(other, ours);
}

void MIDIPort::play(const AudioSystem::Cycle& cycle, MIDISendQueue& queue) noexcept {
    void* buffer = jack_port_get_buffer(port_, cycle.frames);
    jack_midi_clear_buffer(buffer);
    // A message the buffer has no room for is lost, as a driver's send error would lose it.
    queue.takeDue(cycle, [&](std::uint32_t offset, std::span<const std::uint8_t> message) {
        jack_midi_event_write(buffer, offset, message.data(), message.size());
    });
}

void MIDIPort::receive(const AudioSystem::Cycle& cycle, FunctionRef<void(std::span<const std::uint8_t>)> message) noexcept {
    void* buffer = jack_port_get_buffer(port_, cycle.frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, buffer, i) == 0) message(std::span<const std::uint8_t>(event.buffer, event.size));
    }
}

}  // namespace tickwell
