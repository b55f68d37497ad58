#include "platform/DeviceChannel.hpp"

#include <jack/jack.h>

#include <algorithm>

namespace tickwell {

DeviceChannel::DeviceChannel(AudioSystem& audio, std::string portName, bool playback)
    : audio_(audio), portName_(std::move(portName)), playback_(playback) {}

std::optional<DeviceChannel::Error> DeviceChannel::open(const std::string& device, int channel,
                                                        AudioSystem::Processor& processor) {
    close();
    if (const int status = audio_.open(); status != 0) return Error{Failure::cannotOpen, status};
    const std::vector<AudioSystem::Device> devices = audio_.devices(playback_);
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.name == device; });
    sampleRate_ = audio_.sampleRate();
    if (found == devices.end() || sampleRate_ <= 0) return Error{Failure::noResponse, 0};
    if (channel < 0 || static_cast<std::size_t>(channel) >= found->ports.size()) return std::nullopt;

    port_ = audio_.registerPort(portName_, playback_);
    if (port_ == nullptr) return Error{Failure::cannotOpen, JackFailure};
    const std::string ours = jack_port_name(port_);
    const std::string& theirs = found->ports[static_cast<std::size_t>(channel)];
    if (const int rc = playback_ ? audio_.connect(ours, theirs) : audio_.connect(theirs, ours); rc != 0) {
        audio_.releasePort(port_);
        port_ = nullptr;
        return Error{Failure::cannotStart, rc};
    }
    processor_ = &processor;
    audio_.add(processor, playback_ ? AudioSystem::Stage::play : AudioSystem::Stage::read);
    return std::nullopt;
}

void DeviceChannel::close() {
    if (processor_ != nullptr) {
        audio_.remove(*processor_);
        processor_ = nullptr;
    }
    if (port_ != nullptr) {
        audio_.releasePort(port_);
        port_ = nullptr;
    }
}

float* DeviceChannel::buffer(std::uint32_t frames) const noexcept {
    return static_cast<float*>(jack_port_get_buffer(port_, frames));
}

}  // namespace tickwell
