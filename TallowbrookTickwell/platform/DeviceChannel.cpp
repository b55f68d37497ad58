/*
 * Turns a device name and a channel number into one port connection and one processor slot.
 * Opening works from a single copy of the graph, so the rate and the port name belong to the same
 * moment. Closing takes the processor out of the cycles before it lets the port go.
 */
#include "platform/DeviceChannel.hpp"

#include <jack/jack.h>

#include <algorithm>

namespace tickwell {

DeviceChannel::DeviceChannel(AudioSystem& audio, std::string portName, bool playback)
    : audio_(audio), port_(audio, std::move(portName), playback), playback_(playback) {}

std::optional<DeviceChannel::Error> DeviceChannel::open(const std::string& device, int channel,
                                                        AudioSystem::Processor& processor) {
    close();
    audio_.start();
    const AudioSystem::Graph graph = audio_.graph();
    if (graph.server != AudioSystem::Server::running) {
        return Error{Failure::cannotOpen, graph.status != 0 ? graph.status : static_cast<int>(JackFailure)};
    }
    const std::vector<AudioSystem::Device>& devices = playback_ ? graph.sinks : graph.sources;
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.name == device; });
    sampleRate_ = graph.sampleRate;
    if (found == devices.end() || sampleRate_ <= 0) return Error{Failure::noResponse, 0};
    // Of a device with two ports, channels 0 and 1 go on; 2 or -1 ends here without an error and
    // without a processor.
    if (channel < 0 || static_cast<std::size_t>(channel) >= found->ports.size()) return std::nullopt;

    port_.connectOnly({found->ports[static_cast<std::size_t>(channel)]});
    processor_ = &processor;
    audio_.add(processor, playback_ ? AudioSystem::Stage::play : AudioSystem::Stage::read);
    return std::nullopt;
}

void DeviceChannel::close() {
    if (processor_ != nullptr) {
        audio_.remove(*processor_);
        processor_ = nullptr;
    }
    port_.close();
}

std::optional<DeviceChannel::Error> DeviceChannel::error() const {
    const std::optional<AudioPort::Failure> failure = port_.failure();
    if (!failure) return std::nullopt;
    return Error{failure->step == AudioPort::Failure::Step::make ? Failure::cannotOpen : Failure::cannotStart, failure->status};
}

float* DeviceChannel::buffer(const AudioSystem::Cycle& cycle) const noexcept {
    // Compared exactly: a channel opened at 48000 gets no buffer from a cycle at 44100 until it is
    // opened again.
    if (cycle.sampleRate != sampleRate_) return nullptr;
    return static_cast<float*>(port_.buffer(cycle.frames));
}

}  // namespace tickwell
