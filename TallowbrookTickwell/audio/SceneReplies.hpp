#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "audio/SceneFeedback.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// Matches what comes back from the console against the last scene sent: program changes echoed
// on the MIDI reply port, counted per channel, and the console's own reports over the network.
// Times are seconds on the host clock. Not thread-safe: the MIDI output keeps it under its lock.
// Allocation-free.
class SceneReplies {
public:
    // A matching program change heard this soon after sending is an echo, not a change by hand.
    static constexpr double echoWindow = 1.5;
    // A console report of the recalled scene this soon after a network recall confirms it.
    static constexpr double reportWindow = 3.0;

    // The last scene sent (or refused); never cleared by what comes back, only replaced.
    const std::optional<SceneFeedback>& feedback() const { return feedback_; }
    void clearFeedback() { feedback_.reset(); }

    // A program change for `scene` (1–128) went out; `canListen`: a reply source is connected.
    void sentProgram(std::int64_t scene, double now, bool canListen);
    // A recall of `scene` by name went out over the console link.
    void sentRecall(std::int64_t scene, double now);
    // `scene` has no program change, so nothing went out.
    void refused(std::int64_t scene, double now);

    // A program change heard on the reply port: the scene the console now shows, or none while
    // only one copy of what was sent came back on each channel (one copy may be a loop-back of
    // the message itself; a second one means the console answered).
    std::optional<std::int64_t> programChange(int channel, int program, double now);
    // The console reports its current scene over the network; it confirms a recall made over
    // the console link (`recallsByLink`) of that scene within the report window.
    void consoleReport(std::int64_t scene, double now, bool recallsByLink);

    // Every program change in `bytes`: a status byte Cn followed by a data byte below 128.
    // Nothing else is looked at (no running status).
    static void forEachProgramChange(std::span<const std::uint8_t> bytes, FunctionRef<void(int channel, int program)> found);

private:
    std::optional<SceneFeedback> feedback_;
    std::optional<int> pendingProgram_;  // of the last program change sent, awaiting echoes
    std::array<int, 16> channelCopies_{};
};

}  // namespace tickwell
