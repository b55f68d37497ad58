/*
 * Keeps one record of the last scene sent and judges incoming program changes and console reports
 * against it. sentProgram, sentRecall and refused replace the record; only sentProgram sets
 * pendingProgram_, so echoes are counted for program changes alone.
 */
#include "audio/SceneReplies.hpp"

#include <algorithm>

namespace tickwell {

void SceneReplies::sentProgram(std::int64_t scene, double now, bool canListen) {
    channelCopies_.fill(0);
    // Scenes count from 1 and programs from 0: scene 1 waits for program 0, scene 128 for 127.
    pendingProgram_ = static_cast<int>(scene - 1);
    feedback_ = SceneFeedback{scene, now, 0, canListen, false};
}

void SceneReplies::sentRecall(std::int64_t scene, double now) {
    pendingProgram_.reset();
    feedback_ = SceneFeedback{scene, now, 0, true, false};
}

void SceneReplies::refused(std::int64_t scene, double now) {
    pendingProgram_.reset();
    feedback_ = SceneFeedback{scene, now, 0, false, true};
}

std::optional<std::int64_t> SceneReplies::programChange(int channel, int program, double now) {
    const std::int64_t scene = program + 1;
    // Anything that is not a timely echo counts as a change made at the console and is returned at
    // once.
    if (!pendingProgram_ || program != *pendingProgram_ || !feedback_ || now - feedback_->sentAt >= echoWindow) return scene;
    channelCopies_[static_cast<std::size_t>(channel)] += 1;
    // The highest channel counts, not the sum: one copy each on channels 0 and 1 gives 1, and a
    // second on channel 0 gives 2.
    feedback_->copies = *std::max_element(channelCopies_.begin(), channelCopies_.end());
    if (feedback_->copies >= 2) return scene;
    return std::nullopt;
}

void SceneReplies::consoleReport(std::int64_t scene, double now, bool recallsByLink) {
    if (recallsByLink && feedback_ && feedback_->scene == scene && now - feedback_->sentAt < reportWindow) feedback_->copies = 2;
}

void SceneReplies::forEachProgramChange(std::span<const std::uint8_t> bytes, FunctionRef<void(int channel, int program)> found) {
    // Stopping one byte early keeps bytes[i + 1] in range; a status byte at the very end is
    // ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if ((bytes[i] & 0xF0) == 0xC0 && bytes[i + 1] < 0x80) found(bytes[i] & 0x0F, bytes[i + 1]);
    }
}

}  // namespace tickwell
