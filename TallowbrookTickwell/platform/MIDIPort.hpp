#pragma once

#include <jack/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/AudioSystem.hpp"
#include "platform/MIDISendQueue.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// One MIDI port of our client. An output port plays a MIDISendQueue into the graph; an input
// port hands on what arrives. Opening, closing and connecting belong to one thread (the main
// thread); play and receive run in the process cycle of the processor that owns the port, which
// the owner stops before it closes the port.
class MIDIPort {
public:
    // `output`: the port carries MIDI out of our client.
    MIDIPort(AudioSystem& audio, std::string name, bool output);
    ~MIDIPort() { close(); }
    MIDIPort(const MIDIPort&) = delete;
    MIDIPort& operator=(const MIDIPort&) = delete;

    // Registers the port with the open client unless it is registered; false when it cannot be.
    bool open();
    void close();
    bool isOpen() const { return port_ != nullptr; }

    // The port's full name ("client:port"); empty while closed.
    std::string fullName() const;

    // Leaves the port connected to `other` alone (a port of another client; none when empty):
    // every other connection is dropped, and the one to `other` is made unless it exists.
    // 0, or JACK's error code (also when the port is closed and `other` is not empty).
    int connectOnly(const std::string& other);

    // In the process cycle, output ports: the messages of `queue` that fall due in this cycle.
    void play(const AudioSystem::Cycle& cycle, MIDISendQueue& queue) noexcept;
    // In the process cycle, input ports: every message that arrived in this cycle, in order.
    void receive(const AudioSystem::Cycle& cycle, FunctionRef<void(std::span<const std::uint8_t>)> message) noexcept;

private:
    AudioSystem& audio_;
    std::string name_;
    bool output_;
    jack_port_t* port_ = nullptr;
};

}  // namespace tickwell
