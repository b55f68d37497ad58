/*
 * Hands the owner's wishes to the shared JackClientKeeper and reads the resulting port through one
 * atomic pointer.
 */
#include "platform/AudioPort.hpp"

#include "platform/JackClientKeeper.hpp"

namespace tickwell {

AudioPort::AudioPort(AudioSystem& audio, std::string name, bool playback, const char* type)
    : keeper_(audio.keeper_), wish_(keeper_->addPort(std::move(name), playback, type)) {}

AudioPort::~AudioPort() { keeper_->dropPort(*wish_); }

void AudioPort::connectOnly(std::vector<std::string> peers) {
    open_ = true;
    keeper_->wish(*wish_, true, std::move(peers));
}

void AudioPort::close() {
    if (!open_) return;
    open_ = false;
    // Cleared before the wish is passed on, so buffer() returns null without waiting for the JACK
    // thread.
    wish_->live.store(nullptr);
    keeper_->wish(*wish_, false, {});
}

bool AudioPort::live() const { return wish_->live.load() != nullptr; }

std::optional<AudioPort::Failure> AudioPort::failure() const { return keeper_->failure(*wish_); }

void* AudioPort::buffer(std::uint32_t frames) const noexcept {
    // Loaded once, so the null test and the call use the same pointer.
    jack_port_t* port = wish_->live.load(std::memory_order_acquire);
    return port != nullptr ? jack_port_get_buffer(port, frames) : nullptr;
}

}  // namespace tickwell
