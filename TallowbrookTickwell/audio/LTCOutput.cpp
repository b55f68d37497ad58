/*
 * Turns queued time code frames into audio inside JACK's cycle. start opens the channel and makes
 * a renderer, enqueue feeds it, process renders into the port's buffer, and stop closes the
 * channel before dropping the renderer. The mutex joins these threads, and the cycle writes
 * silence whenever there is no renderer. Frames placed by JACK's frame time and frames placed by
 * host time need different renderers, so enqueue makes a new one when the kind changes.
 */
#include "audio/LTCOutput.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "audio/DeviceFailureTexts.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

constexpr DeviceFailureTexts failureTexts{
    "The output interface does not respond.", "Väljundi helikaart ei vasta.",
    "Cannot open the output (error ",         "Väljundit ei saa avada (viga ",
    "The output does not start (error ",      "Väljund ei käivitu (viga ",
};

constexpr double nanosPerSecond = 1e9;  // host ticks are nanoseconds

}  // namespace

LTCOutput::LTCOutput(AudioSystem& audio) : channel_(audio, "LTC out", true) {}

LTCOutput::~LTCOutput() { stop(); }

std::optional<std::string> LTCOutput::start(const AudioDeviceInfo& device, int channel) {
    MainQueue::assertMainThread();
    stop();
    // A cycle may call process as soon as the channel is open; until makeRenderer below has run,
    // it finds no renderer and plays silence.
    if (const auto error = channel_.open(device.uid, channel, *this)) return failureTexts.text(*error);
    std::lock_guard guard(mutex_);
    sampleRate_ = channel_.sampleRate();
    makeRenderer(false);
    return std::nullopt;
}

std::optional<std::string> LTCOutput::failure() const {
    const std::optional<DeviceChannel::Error> error = channel_.error();
    return error ? std::optional(failureTexts.text(*error)) : std::nullopt;
}

void LTCOutput::makeRenderer(bool byFrame) {
    byFrame_ = byFrame;
    if (byFrame) {
        renderer_.emplace(LTCRenderer::onOutputSamples(sampleRate_));
    } else {
        // The second argument is host ticks per sample, 20833.3 at 48000 Hz.
        renderer_.emplace(sampleRate_, nanosPerSecond / sampleRate_);
    }
    renderer_->setAmplitude(amplitude_);
}

std::uint64_t LTCOutput::unwrapped(std::uint32_t frame) {
    // Far from 0, so that frames a little before the first one seen stay positive.
    constexpr std::uint64_t origin = std::uint64_t{1} << 40;
    if (!frameAnchor_) frameAnchor_.emplace(frame, origin);
    // Frame times wrap around: the distance between two is their difference taken as signed.
    const auto [anchor, at] = *frameAnchor_;
    // With the anchor at 5, frame 4294967294 gives a signed difference of -7, so it lies 7 samples
    // before the anchor instead of far ahead. This holds while the two are less than 2^31 samples
    // apart.
    return at + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(frame - anchor)));
}

void LTCOutput::stop() {
    MainQueue::assertMainThread();
    channel_.close();
    std::lock_guard guard(mutex_);
    renderer_.reset();
}

void LTCOutput::setAmplitude(float amplitude) {
    std::lock_guard guard(mutex_);
    // Kept even with no renderer, since makeRenderer hands it to each new one.
    amplitude_ = amplitude;
    if (renderer_) renderer_->setAmplitude(amplitude);
}

void LTCOutput::enqueue(const Timecode& tc, FrameRate rate, std::uint64_t start, std::uint64_t duration,
                        std::optional<std::uint32_t> frame) {
    std::lock_guard guard(mutex_);
    if (!renderer_) return;
    // Frames of another time line (the input changed between a device and the test signal)
    // start the renderer afresh: the two lines cannot be compared.
    if (frame.has_value() != byFrame_) makeRenderer(frame.has_value());
    if (frame) {
        // A frame of 40 ms at 48000 Hz: 40000000 ticks become 1920 samples.
        const auto samples = static_cast<std::uint64_t>(std::llround(static_cast<double>(duration) * sampleRate_ / nanosPerSecond));
        renderer_->enqueue(tc, rate, unwrapped(*frame), samples);
    } else {
        renderer_->enqueue(tc, rate, start, duration);
    }
}

LTCOutput::Status LTCOutput::status() const {
    std::lock_guard guard(mutex_);
    if (!renderer_) return {};
    return {renderer_->framesPlayed(), renderer_->delaySamples() / sampleRate_ * 1000.0};
}

void LTCOutput::process(const AudioSystem::Cycle& cycle) noexcept {
    float* buffer = channel_.buffer(cycle);
    if (buffer == nullptr) return;
    const std::span<float> out(buffer, cycle.frames);
    const std::span<float> rendered = out.first(std::min<std::size_t>(out.size(), maxBlock));
    {
        std::lock_guard guard(mutex_);
        const std::uint64_t first = unwrapped(cycle.frameTime);
        // Moving the anchor to each cycle's first frame keeps later differences well inside the
        // signed 32-bit range.
        frameAnchor_.emplace(cycle.frameTime, first);
        if (renderer_) {
            renderer_->render(rendered, byFrame_ ? first : cycle.hostFirst);
        } else {
            std::fill(rendered.begin(), rendered.end(), 0.0f);
        }
    }
    // A cycle longer than maxBlock gets silence after the rendered part; otherwise nothing is left
    // to fill.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(rendered.size()), out.end(), 0.0f);
}

}  // namespace tickwell
