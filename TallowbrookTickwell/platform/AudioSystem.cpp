#include "platform/AudioSystem.hpp"

#include <QtGlobal>
#include <chrono>

#include "platform/JackClientKeeper.hpp"

namespace tickwell {

namespace {

// Longer than a client of a dead server is given to close, so that a close left behind still
// lets the audio system go.
constexpr auto stopLimit = std::chrono::seconds(4);

}  // namespace

AudioSystem::AudioSystem(std::string clientName) : keeper_(std::make_shared<JackClientKeeper>(std::move(clientName))) {}

AudioSystem::~AudioSystem() {
    setOnChange(nullptr);
    setOnPortsChange(nullptr);
    if (keeper_->stop(stopLimit)) return;
    // Its thread is stuck inside libjack: it is left to finish there, with the keeper it uses.
    qWarning("The JACK thread did not stop within %lld s; it is left behind.", static_cast<long long>(stopLimit.count()));
    new std::shared_ptr<JackClientKeeper>(std::move(keeper_));
}

void AudioSystem::start() { keeper_->start(); }

AudioSystem::Graph AudioSystem::graph() const { return keeper_->graph(); }

double AudioSystem::sampleRate() const { return keeper_->sampleRate(); }

std::vector<AudioSystem::Device> AudioSystem::devices(bool playback) const {
    Graph graph = keeper_->graph();
    return playback ? std::move(graph.sinks) : std::move(graph.sources);
}

void AudioSystem::add(Processor& processor, Stage stage) { keeper_->add(processor, stage); }

void AudioSystem::remove(Processor& processor) { keeper_->remove(processor); }

void AudioSystem::setOnChange(std::function<void(Change)> handler) { keeper_->setOnChange(std::move(handler)); }

void AudioSystem::setOnPortsChange(std::function<void()> handler) { keeper_->setOnPortsChange(std::move(handler)); }

}  // namespace tickwell
