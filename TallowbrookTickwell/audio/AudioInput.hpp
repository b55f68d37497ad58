#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "audio/AudioDeviceInfo.hpp"
#include "audio/SampleClock.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/DeviceChannel.hpp"
#include "platform/NamedThread.hpp"
#include "time/TimecodeEngine.hpp"

namespace tickwell {

// Brings LTC into the program: one channel of a device (read in JACK's process cycle) or the
// built-in test signal (25 fps from 01:00:00:00 at real-time pace on its own thread), handed
// under the input's lock to a TimecodeEngine. Every tick reaches onTick with the clock that
// turns its sample positions into host times. start, stop and the setters belong to one thread
// (the main thread); the readers take the lock.
class AudioInput final : private AudioSystem::Processor {
public:
    // Runs on the input's IO thread with the input's lock held: it must not block.
    using Tick = std::function<void(const FrameTick&, const SampleClock&)>;

    static constexpr std::size_t maxBlock = 32768;  // samples fed from one buffer at most
    static constexpr double testSampleRate = 48000;

    explicit AudioInput(AudioSystem& audio);
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Reads `channel` (0-based) of `device`; an error text for the user when it cannot start.
    std::optional<std::string> start(const AudioDeviceInfo& device, int channel, int flywheelFrames);
    // Why the device started does not deliver: its port cannot be made or connected, which the
    // audio system tries again; none while it reads, or while no device runs.
    std::optional<std::string> failure() const;
    // Stops whatever runs and starts the built-in test signal.
    void startTestSignal(int flywheelFrames);
    // Stops the device or the test signal (its thread has ended when this returns) and drops
    // the engine.
    void stop();

    void setOnTick(Tick tick);

    // The running engine's state; none while stopped.
    std::optional<EngineSnapshot> snapshot() const;
    // Blocks handed to the running engine: the owner notices a stalled input by it.
    std::uint64_t blocks() const;
    void setFlywheelFrames(int frames);
    void resetCounters();

    // The next `count` cycles of the device never reach the engine, as when the server skips
    // the program's cycles under load: for tests of what follows such a gap.
    void loseCycles(int count) { cyclesToLose_.store(count, std::memory_order_relaxed); }
    // The next `count` cycles each reach the input a second time under the same frame time, as
    // jackd now and then runs a late client's cycle again: for tests of what follows.
    void repeatCycles(int count) { cyclesToRepeat_.store(count, std::memory_order_relaxed); }

private:
    void process(const AudioSystem::Cycle& cycle) noexcept override;
    // `frameTime`: JACK's frame time of the first sample, from a device (not the test signal).
    void feed(std::span<const float> samples, std::uint64_t hostFirst, double sampleRate,
              std::optional<std::uint32_t> frameTime = std::nullopt);
    void runTestSignal(std::stop_token stop);

    mutable std::mutex mutex_;  // guards engine_, samplesSeen_, nextFrame_, blocks_ and onTick_
    std::optional<TimecodeEngine> engine_;
    std::int64_t samplesSeen_ = 0;  // the engine's timeline, skipped samples included
    std::optional<std::uint32_t> nextFrame_;  // JACK's frame time of the next sample due
    std::uint64_t blocks_ = 0;
    Tick onTick_;
    std::atomic<int> cyclesToLose_ = 0;
    std::atomic<int> cyclesToRepeat_ = 0;
    DeviceChannel channel_;
    NamedThread testThread_;
};

}  // namespace tickwell
