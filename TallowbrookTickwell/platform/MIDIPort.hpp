#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/AudioPort.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/MIDISendQueue.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// One MIDI port of our client. An output port plays a MIDISendQueue into the graph; an input
// port hands on what arrives. Opening, closing and connecting belong to one thread (the main
// thread) and are carried out by the audio system's JACK thread on every server that comes; play
// and receive run in the process cycle of the processor that owns the port.
class MIDIPort {
public:
    // `output`: the port carries MIDI out of our client.
    MIDIPort(AudioSystem& audio, std::string name, bool output);
    MIDIPort(const MIDIPort&) = delete;
    MIDIPort& operator=(const MIDIPort&) = delete;

    // Wants the port from now on.
    void open() { port_.open(); }
    // The port exists on the running server.
    bool live() const { return port_.live(); }
    std::optional<AudioPort::Failure> failure() const { return port_.failure(); }

    // Leaves the port connected to `other` alone (a port of another client; none when empty):
    // every other connection is dropped, and the one to `other` is made.
    void connectOnly(const std::string& other);

    // In the process cycle, output ports: the messages of `queue` that fall due in this cycle;
    // none are taken while the port does not exist.
    void play(const AudioSystem::Cycle& cycle, MIDISendQueue& queue) noexcept;
    // In the process cycle, input ports: every message that arrived in this cycle, in order.
    void receive(const AudioSystem::Cycle& cycle, FunctionRef<void(std::span<const std::uint8_t>)> message) noexcept;

private:
    AudioPort port_;
};

}  // namespace tickwell
