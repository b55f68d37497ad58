#include "waves/InputPeakReader.hpp"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

std::string cannotOpen(int status) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), status).ptr;
    return localized<std::string>("Cannot open the audio interface (error ", "Helikaarti ei saa avada (viga ") +
           std::string(digits.data(), end) + ").";
}

}  // namespace

InputPeakReader::InputPeakReader(AudioSystem& audio, std::function<Clock::time_point()> now)
    : audio_(audio), bins_(std::move(now)) {}

InputPeakReader::~InputPeakReader() { stop(); }

std::optional<std::string> InputPeakReader::start(const AudioDeviceInfo& device) {
    MainQueue::assertMainThread();
    stop();
    if (const int status = audio_.open(); status != 0) return cannotOpen(status);
    const std::vector<AudioSystem::Device> devices = audio_.devices(false);
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.name == device.uid; });
    const double rate = audio_.sampleRate();
    if (found == devices.end() || !(rate > 0)) return localized<std::string>("The audio interface does not respond.", "Helikaart ei vasta.");

    const std::size_t channels = device.channels.size();
    bins_.reset(channels, static_cast<std::size_t>(std::max(1.0, std::floor(rate / binsPerSecond))));
    buffers_.assign(channels, nullptr);
    for (std::size_t i = 0; i < channels; ++i) {
        jack_port_t* port = audio_.registerPort("Levels in " + std::to_string(i + 1), false);
        if (port == nullptr) {
            releasePorts();
            return cannotOpen(JackFailure);
        }
        ports_.push_back(port);
    }
    for (std::size_t i = 0; i < channels && i < found->ports.size(); ++i) {
        if (audio_.connect(found->ports[i], jack_port_name(ports_[i])) != 0) {
            releasePorts();
            return localized<std::string>("The audio interface does not start.", "Helikaart ei käivitu.");
        }
    }
    audio_.add(*this, AudioSystem::Stage::read);
    running_ = true;
    return std::nullopt;
}

void InputPeakReader::stop() {
    MainQueue::assertMainThread();
    if (running_) audio_.remove(*this);
    running_ = false;
    releasePorts();
    bins_.clear();
}

void InputPeakReader::releasePorts() {
    for (jack_port_t* port : ports_) audio_.releasePort(port);
    ports_.clear();
}

void InputPeakReader::process(const AudioSystem::Cycle& cycle) noexcept {
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        buffers_[i] = static_cast<const float*>(jack_port_get_buffer(ports_[i], cycle.frames));
    }
    bins_.process(buffers_, cycle.frames);
}

}  // namespace tickwell
