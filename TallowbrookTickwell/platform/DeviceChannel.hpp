#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/AudioPort.hpp"
#include "platform/AudioSystem.hpp"

namespace tickwell {

// One port of our client wired to one channel of a device, with the processor that serves the
// port in every cycle. Opening and closing belong to one thread (the main thread); the port is
// made and connected by the audio system's JACK thread, which tries again while that fails.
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
        friend bool operator==(const Error&, const Error&) = default;
    };

    // `playback`: our port plays into the device; otherwise it reads from it.
    DeviceChannel(AudioSystem& audio, std::string portName, bool playback);
    ~DeviceChannel() { close(); }
    DeviceChannel(const DeviceChannel&) = delete;
    DeviceChannel& operator=(const DeviceChannel&) = delete;

    // Wires our port to `channel` (0-based) of the device named `device` as the graph lists it
    // now, and runs `processor` in every cycle. An error when no server runs or the device is not
    // listed; a channel the device does not have is none: then nothing runs.
    std::optional<Error> open(const std::string& device, int channel, AudioSystem::Processor& processor);
    // Stops the processor (after a cycle in progress) and lets the port go.
    void close();
    // Why the open channel does not run (its port cannot be made or connected, tried again);
    // none while it runs or nothing is open. Any thread.
    std::optional<Error> error() const;

    // The server's rate when the last open succeeded.
    double sampleRate() const { return sampleRate_; }

    // Our port's samples in the current cycle, for the processor; null while the port does not
    // exist or the cycle runs at another rate than the channel was opened for (a new server).
    float* buffer(const AudioSystem::Cycle& cycle) const noexcept;

private:
    AudioSystem& audio_;
    AudioPort port_;
    bool playback_;
    AudioSystem::Processor* processor_ = nullptr;
    double sampleRate_ = 0;
};

}  // namespace tickwell
