#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/DeviceChannel.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {

// Plays the output clock as LTC on one channel of a device, through an LTCRenderer that JACK's
// process cycle drives. Frames are queued from the input's IO thread; start, stop and the level
// belong to the main thread; every access to the renderer is under the output's lock.
class LTCOutput final : private AudioSystem::Processor {
public:
    struct Status {
        int framesPlayed = 0;
        double delayMS = 0;  // the renderer's current play-out delay
    };

    static constexpr std::size_t maxBlock = 32768;  // samples rendered into one buffer at most

    explicit LTCOutput(AudioSystem& audio);
    ~LTCOutput();
    LTCOutput(const LTCOutput&) = delete;
    LTCOutput& operator=(const LTCOutput&) = delete;

    // Plays on `channel` (0-based) of `device`; an error text for the user when it cannot start.
    std::optional<std::string> start(const AudioDeviceInfo& device, int channel);
    void stop();

    // Peak value of the square wave, for this and later starts.
    void setAmplitude(float amplitude);

    // A frame beginning at host time `start` and lasting `duration` host ticks; ignored while
    // stopped, dropped when 64 are already waiting.
    void enqueue(const Timecode& tc, FrameRate rate, std::uint64_t start, std::uint64_t duration);

    // Zeros while stopped.
    Status status() const;

private:
    void process(const AudioSystem::Cycle& cycle) noexcept override;

    mutable std::mutex mutex_;  // guards renderer_, amplitude_ and sampleRate_
    std::optional<LTCRenderer> renderer_;
    float amplitude_ = 0.126f;
    double sampleRate_ = 48000;
    DeviceChannel channel_;
};

}  // namespace tickwell
