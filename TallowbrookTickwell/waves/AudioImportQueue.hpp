#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "faders/FaderTrack.hpp"
#include "platform/NamedThread.hpp"
#include "support/UUID.hpp"
#include "waves/AudioWave.hpp"
#include "waves/AudioWaveReader.hpp"

class QObject;

namespace tickwell {

// The reads of audio files being imported: each runs on a background thread of its own and
// reports its progress and its end on the main queue. One cancel flag stops them all before
// their next buffer. The Controller decides how many run at once.
//
// Main thread, except the cancel flag, which the reads look at under its lock (held only for
// that look, never with another lock).
class AudioImportQueue {
public:
    struct Job {
        UUID id;
        std::filesystem::path url;
        double start = 0;  // show seconds, unless the file's broadcast-wave time replaces it
        std::optional<FaderTrack> lane;
        bool useBWF = false;
        friend bool operator==(const Job&, const Job&) = default;
    };
    using Result = std::variant<AudioWave, AudioWaveReader::Cancelled, AudioWaveReader::Failure>;

    AudioImportQueue() = default;
    // Cancels the reads still running and waits for them.
    ~AudioImportQueue();
    AudioImportQueue(const AudioImportQueue&) = delete;
    AudioImportQueue& operator=(const AudioImportQueue&) = delete;

    void setCancelled(bool cancelled);
    bool cancelled() const;

    // Starts reading `job`. `progress` (a fraction, at most once per 1 %) and then `done` run on
    // the main queue, and not at all once `context` is gone.
    void read(const Job& job, QObject& context, std::function<void(double)> progress, std::function<void(Result)> done);

private:
    mutable std::mutex lock_;  // guards the flag only
    bool cancelFlag_ = false;
    std::map<UUID, NamedThread> reads_;  // by job id, until their end reached the main thread
};

}  // namespace tickwell
