#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/DeviceChannel.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {

// Plays the output clock as LTC on one channel of a device, through an LTCRenderer that JACK's
// process cycle drives. Frames are queued from the input's IO thread; start, stop and the level
// belong to the main thread; every access to the renderer is under the output's lock.
//
// A frame read from our own graph comes with JACK's frame time of its first sample and starts on
// that sample of the output (one that comes late joins in progress), a fixed distance from its
// input frame whatever the load; the output plays after the input in each cycle, so that a frame
// the input makes for the cycle it reads still plays in it; others are placed by host time, JACK's estimate of a sample's time,
// which wanders under load. The renderer follows the kind of the frames it is given.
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
    // Why the output started does not play: its port cannot be made or connected, which the
    // audio system tries again; none while it plays, or while stopped.
    std::optional<std::string> failure() const;
    void stop();

    // Peak value of the square wave, for this and later starts.
    void setAmplitude(float amplitude);

    // A frame beginning at host time `start` and lasting `duration` host ticks, or beginning at
    // JACK's frame time `frame` when it has one (`start` is then that sample's host time);
    // ignored while stopped, dropped when 64 are already waiting.
    void enqueue(const Timecode& tc, FrameRate rate, std::uint64_t start, std::uint64_t duration,
                 std::optional<std::uint32_t> frame = std::nullopt);

    // Zeros while stopped.
    Status status() const;

private:
    void process(const AudioSystem::Cycle& cycle) noexcept override;
    // A new renderer on the time line of `byFrame` (else host time). Under the lock.
    void makeRenderer(bool byFrame);
    // JACK's frame time on a line that does not wrap, as the renderer counts samples. Under the lock.
    std::uint64_t unwrapped(std::uint32_t frame);

    mutable std::mutex mutex_;  // guards the fields below
    std::optional<LTCRenderer> renderer_;
    bool byFrame_ = false;  // the renderer counts the graph's samples
    // A frame time and where it lies on the unwrapped line, moved on with every cycle.
    std::optional<std::pair<std::uint32_t, std::uint64_t>> frameAnchor_;
    float amplitude_ = 0.126f;
    double sampleRate_ = 48000;
    DeviceChannel channel_;
};

}  // namespace tickwell
