#pragma once

#include <jack/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/AudioSystem.hpp"

namespace tickwell {

// One port of our client wired to one channel of a device, with the processor that serves the
// port in every cycle.
class DeviceChannel {
public:
    enum class Failure {
        noResponse,   // the device is gone or the server has no sample rate
        cannotOpen,   // no client or no port of our own
        cannotStart,  // the port cannot be connected
    };
    struct Error {
        Failure failure;
        int status;  // JACK's status or error code
    };

    // `playback`: our port plays into the device; otherwise it reads from it.
    DeviceChannel(AudioSystem& audio, std::string portName, bool playback);
    ~DeviceChannel() { close(); }
    DeviceChannel(const DeviceChannel&) = delete;
    DeviceChannel& operator=(const DeviceChannel&) = delete;

    // Wires our port to `channel` (0-based) of the device named `device` and runs `processor`
    // in every cycle. A channel the device does not have is no error: then nothing runs.
    std::optional<Error> open(const std::string& device, int channel, AudioSystem::Processor& processor);
    // Stops the processor (after a cycle in progress) and releases the port.
    void close();

    // The server's rate when the last open succeeded.
    double sampleRate() const { return sampleRate_; }

    // Our port's samples in the current cycle; only from inside the processor.
    float* buffer(std::uint32_t frames) const noexcept;

private:
    AudioSystem& audio_;
    std::string portName_;
    bool playback_;
    jack_port_t* port_ = nullptr;
    AudioSystem::Processor* processor_ = nullptr;
    double sampleRate_ = 0;
};

}  // namespace tickwell
