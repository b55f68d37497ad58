#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioPort.hpp"
#include "platform/AudioSystem.hpp"
#include "waves/InputPeakBins.hpp"

namespace tickwell {

// The input level reader: one input port of our own per channel of the chosen device ("Levels
// in 1", ...), read in JACK's process cycle into level bytes every 20 ms (InputPeakBins). The
// ports are made and connected by the audio system's JACK thread, on every server that comes.
// start() and stop() belong to the main thread; drain() too. The process cycle allocates
// nothing beyond what InputPeakBins allows.
class InputPeakReader final : private AudioSystem::Processor {
public:
    using Clock = InputPeakBins::Clock;

    static constexpr double binsPerSecond = 50;

    InputPeakReader(AudioSystem& audio, std::function<Clock::time_point()> now = Clock::now);
    ~InputPeakReader();
    InputPeakReader(const InputPeakReader&) = delete;
    InputPeakReader& operator=(const InputPeakReader&) = delete;

    // Stops, then reads every channel of `device`; an error text for the user in the language
    // of the moment when it cannot start.
    std::optional<std::string> start(const AudioDeviceInfo& device);
    // Why the running reader does not read: a port that cannot be made or connected, which the
    // audio system tries again; none while it reads.
    std::optional<std::string> failure() const;
    // No cycle reads after this returns; the bins not yet drained are forgotten.
    void stop();

    std::vector<InputPeakBins::Bin> drain() { return bins_.drain(); }
    // Channels of the device last started.
    std::size_t channels() const { return bins_.channels(); }
    bool running() const { return running_; }

private:
    void process(const AudioSystem::Cycle& cycle) noexcept override;

    AudioSystem& audio_;
    std::vector<std::unique_ptr<AudioPort>> ports_;  // one per channel while running
    std::vector<const float*> buffers_;  // the cycle's buffers, one per port; the IO thread's
    InputPeakBins bins_;
    bool running_ = false;  // the process cycle reads
};

}  // namespace tickwell
