/*
 * Connects one JACK input port per device channel and passes their buffers to bins_ on each
 * process cycle. start() fills ports_, buffers_ and bins_ on the main thread before it registers
 * with the audio system, and stop() unregisters before it clears them, so process() does not meet
 * them half built. failure() looks through the ports for the first one in trouble.
 */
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
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room and its error code needs no look.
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
    audio_.start();
    const AudioSystem::Graph graph = audio_.graph();
    // A status of 0 names no cause, so the general JackFailure code is shown instead.
    if (graph.server != AudioSystem::Server::running) return cannotOpen(graph.status != 0 ? graph.status : static_cast<int>(JackFailure));
    const auto found = std::find_if(graph.sources.begin(), graph.sources.end(), [&](const auto& d) { return d.name == device.uid; });
    // Written as a negation so that a NaN rate is refused too; the rate is divided just below.
    if (found == graph.sources.end() || !(graph.sampleRate > 0)) {
        return localized<std::string>("The audio interface does not respond.", "Helikaart ei vasta.");
    }

    const std::size_t channels = device.channels.size();
    // Frames per bin: 48000 / 50 gives 960. The lower bound of 1 keeps a rate under 50 from giving
    // bins of no frames.
    bins_.reset(channels, static_cast<std::size_t>(std::max(1.0, std::floor(graph.sampleRate / binsPerSecond))));
    buffers_.assign(channels, nullptr);
    for (std::size_t i = 0; i < channels; ++i) {
        auto& port = ports_.emplace_back(std::make_unique<AudioPort>(audio_, "Levels in " + std::to_string(i + 1), false));
        // A channel beyond the ports the graph lists still gets a port, connected to nothing, so
        // port and channel numbers stay in step.
        port->connectOnly(i < found->ports.size() ? std::vector{found->ports[i]} : std::vector<std::string>{});
    }
    // Must come last: from here on process() may run and index buffers_ by port.
    audio_.add(*this, AudioSystem::Stage::read);
    running_ = true;
    return std::nullopt;
}

std::optional<std::string> InputPeakReader::failure() const {
    for (const auto& port : ports_) {
        const std::optional<AudioPort::Failure> failure = port->failure();
        if (!failure) continue;
        if (failure->step == AudioPort::Failure::Step::make) return cannotOpen(failure->status);
        return localized<std::string>("The audio interface does not start.", "Helikaart ei käivitu.");
    }
    return std::nullopt;
}

void InputPeakReader::stop() {
    MainQueue::assertMainThread();
    // Unregister first, since process() uses the ports cleared below. The flag lets stop() run
    // before any start() or twice in a row.
    if (running_) audio_.remove(*this);
    running_ = false;
    ports_.clear();
    bins_.clear();
}

void InputPeakReader::process(const AudioSystem::Cycle& cycle) noexcept {
    // buffers_ already has one slot per port from start(), so nothing is allocated here.
    for (std::size_t i = 0; i < ports_.size(); ++i) buffers_[i] = static_cast<const float*>(ports_[i]->buffer(cycle.frames));
    bins_.process(buffers_, cycle.frames);
}

}  // namespace tickwell
