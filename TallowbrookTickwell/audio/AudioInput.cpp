#include "audio/AudioInput.hpp"

#include <algorithm>
#include <array>

#include "audio/DeviceFailureTexts.hpp"
#include "platform/HostClock.hpp"
#include "platform/MainQueue.hpp"
#include "time/LTCEncoder.hpp"

namespace tickwell {

namespace {

constexpr DeviceFailureTexts failureTexts{
    "The audio interface does not respond.",     "Helikaart ei vasta.",
    "Cannot open the audio interface (error ",   "Helikaarti ei saa avada (viga ",
    "The audio interface does not start (error ", "Helikaart ei käivitu (viga ",
};

constexpr std::size_t testBlock = 480;                 // 10 ms at 48 kHz
constexpr std::uint64_t testPeriodNanos = 10'000'000;  // the same 10 ms on the host clock
constexpr float testAmplitude = 0.126f;
constexpr Timecode testStart{1, 0, 0, 0};

}  // namespace

AudioInput::AudioInput(AudioSystem& audio) : channel_(audio, "LTC in", false) {}

AudioInput::~AudioInput() { stop(); }

std::optional<std::string> AudioInput::start(const AudioDeviceInfo& device, int channel, int flywheelFrames) {
    MainQueue::assertMainThread();
    stop();
    if (const auto error = channel_.open(device.uid, channel, *this)) return failureTexts.text(*error);
    std::lock_guard guard(mutex_);
    engine_.emplace(channel_.sampleRate(), flywheelFrames);
    samplesSeen_ = 0;
    nextFrame_.reset();
    blocks_ = 0;
    return std::nullopt;
}

std::optional<std::string> AudioInput::failure() const {
    const std::optional<DeviceChannel::Error> error = channel_.error();
    return error ? std::optional(failureTexts.text(*error)) : std::nullopt;
}

void AudioInput::startTestSignal(int flywheelFrames) {
    MainQueue::assertMainThread();
    stop();
    {
        std::lock_guard guard(mutex_);
        engine_.emplace(testSampleRate, flywheelFrames);
        samplesSeen_ = 0;
        blocks_ = 0;
    }
    testThread_ = NamedThread("Tallowbrook test LTC", [this](std::stop_token stop) { runTestSignal(std::move(stop)); });
}

void AudioInput::stop() {
    MainQueue::assertMainThread();
    channel_.close();
    // Joined, not just cancelled: a thread still asleep would otherwise wake up and feed a block
    // into the engine of whatever input starts next.
    if (testThread_.joinable()) {
        testThread_.requestStop();
        testThread_.join();
    }
    std::lock_guard guard(mutex_);
    engine_.reset();
    samplesSeen_ = 0;
    nextFrame_.reset();
    blocks_ = 0;
}

void AudioInput::setOnTick(Tick tick) {
    std::lock_guard guard(mutex_);
    onTick_ = std::move(tick);
}

std::optional<EngineSnapshot> AudioInput::snapshot() const {
    std::lock_guard guard(mutex_);
    if (!engine_) return std::nullopt;
    return engine_->snapshot();
}

std::uint64_t AudioInput::blocks() const {
    std::lock_guard guard(mutex_);
    return blocks_;
}

void AudioInput::setFlywheelFrames(int frames) {
    std::lock_guard guard(mutex_);
    if (engine_) engine_->setFlywheelFrames(frames);
}

void AudioInput::resetCounters() {
    std::lock_guard guard(mutex_);
    if (engine_) engine_->resetCounters();
}

void AudioInput::process(const AudioSystem::Cycle& cycle) noexcept {
    if (cyclesToLose_.load(std::memory_order_relaxed) > 0) {
        cyclesToLose_.fetch_sub(1, std::memory_order_relaxed);
        return;
    }
    const float* buffer = channel_.buffer(cycle);
    if (buffer == nullptr) return;
    const std::span<const float> samples(buffer, std::min<std::size_t>(cycle.frames, maxBlock));
    feed(samples, cycle.hostFirst, channel_.sampleRate(), cycle.frameTime);
    if (cyclesToRepeat_.load(std::memory_order_relaxed) > 0) {
        cyclesToRepeat_.fetch_sub(1, std::memory_order_relaxed);
        feed(samples, cycle.hostFirst, channel_.sampleRate(), cycle.frameTime);
    }
}

void AudioInput::feed(std::span<const float> samples, std::uint64_t hostFirst, double sampleRate,
                      std::optional<std::uint32_t> frameTime) {
    std::lock_guard guard(mutex_);
    if (!engine_) return;
    ++blocks_;
    // The engine's timeline keeps one distance to JACK's frame time, so that a position it
    // remembers (the last word, from which the flywheel predicts) keeps its frame time. Samples
    // between the last cycle fed and this one never arrived (an xrun, or the rest of a cycle too
    // long to feed): the timeline moves on over them. Frames fed already are not fed again:
    // jackd now and then runs a late client's cycle a second time under the same frame time (or
    // hands it the next cycle's first), and each repeat would put every later sample a period
    // behind its frame time. A frame time set back by more than a cycle is a new count: the
    // timeline carries on from the samples.
    std::int64_t lost = 0;
    if (frameTime) {
        if (nextFrame_) {
            const auto ahead = static_cast<std::int64_t>(static_cast<std::int32_t>(*frameTime - *nextFrame_));
            lost = std::max<std::int64_t>(0, ahead);
            if (ahead < 0 && -ahead <= static_cast<std::int64_t>(samples.size())) {
                const auto fedAlready = static_cast<std::size_t>(-ahead);
                samples = samples.subspan(fedAlready);
                *frameTime = *nextFrame_;
                hostFirst += static_cast<std::uint64_t>(static_cast<double>(fedAlready) / sampleRate * 1e9);
            }
        }
        nextFrame_ = *frameTime + static_cast<std::uint32_t>(samples.size());
    }
    samplesSeen_ += lost;
    const SampleClock clock{hostFirst, samplesSeen_, sampleRate, frameTime};
    samplesSeen_ += static_cast<std::int64_t>(samples.size());
    const auto handOut = [&](const FrameTick& tick) {
        if (onTick_) onTick_(tick, clock);
    };
    engine_->skip(lost, handOut);
    engine_->process(samples, handOut);
}

void AudioInput::runTestSignal(std::stop_token stop) {
    LTCEncoder encoder(testSampleRate, FrameRate::fps25, testStart, testAmplitude);
    std::array<float, testBlock> block{};
    std::uint64_t due = HostClock::now();
    while (!stop.stop_requested()) {
        encoder.render(block);
        feed(block, due, testSampleRate);
        due += testPeriodNanos;
        HostClock::sleepUntil(due);
    }
}

}  // namespace tickwell
