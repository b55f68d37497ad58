/*
 * Turns each time-code frame into fader starts and mute changes, and answers which show time
 * belongs to a given moment. tick() lets both planners fill two reused buffers, notes the frame,
 * then filters the buffers or empties them, and calls out only once the lock is released.
 * Questions about now extrapolate from the latest frame; questions about the past search a ring of
 * earlier frames.
 */
#include "faders/FaderPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "faders/FaderRecording.hpp"

namespace tickwell {

namespace {

// Enough for every strip of a large show moving on one frame; more only costs a reallocation.
constexpr std::size_t frameBufferSize = 512;

double secondsOf(FaderPlayer::Clock::time_point at) noexcept {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

}  // namespace

FaderPlayer::FaderPlayer(Now now) : now_(std::move(now)) {
    starts_.reserve(frameBufferSize);
    changes_.reserve(frameBufferSize);
}

double FaderPlayer::showSeconds(const Timecode& tc, int fps) noexcept {
    // 01:00:10:12 at 24 fps gives 3610.5. The lower bound of 1 avoids a division by zero.
    return tc.h * 3600.0 + tc.m * 60.0 + tc.s + static_cast<double>(tc.f) / std::max(fps, 1);
}

void FaderPlayer::setEnabled(bool on) noexcept {
    const std::lock_guard guard(mutex_);
    // Setting the same state again must not make the planners forget their previous frame.
    if (on == enabled_) return;
    state_.planner.reset();
    state_.mutes.reset();
    enabled_ = on;
}

// Since this is noexcept, an exception from a callback would end the program.
void FaderPlayer::tick(const FrameTick& frame) noexcept {
    starts_.clear();
    changes_.clear();
    bool stopAll = false;
    bool active = false;
    {
        const std::lock_guard guard(mutex_);
        // Both planners run on every frame, so that switching on or resuming never fires the
        // cues of the time that passed meanwhile.
        state_.planner.handle(frame.tc, frame.reverse, frame.restart, frame.flywheel,
                       [this](const FaderPlanner::Start& start) { starts_.push_back(start); });
        state_.mutes.handle(frame.tc, frame.reverse, frame.restart, frame.flywheel,
                     [this](const MuteCue& cue) { changes_.push_back(cue); });

        const auto now = now_();
        remember({frame.tc, frame.rate.nominal(), now, !frame.reverse && !frame.flywheel, !frame.reverse});
        state_.lastAnyTick = now;

        if (frame.restart) {
            // Done before keepPlayable(), so that starts on the restart frame itself already pass.
            for (auto& entry : state_.held) entry.second.released = true;
        }
        active = enabled_ && !state_.paused;
        // Reverse or restarted code stops running fades even while paused, but not while
        // automation is off.
        stopAll = enabled_ && (frame.reverse || frame.restart);
        if (active) {
            keepPlayable(now);
        } else {
            starts_.clear();
            changes_.clear();
        }
    }

    // Comes before the starts, so that it cannot stop the moves of this same frame.
    if (stopAll && onStopAll) onStopAll();
    if (!active) return;
    if (onStart) {
        for (const auto& start : starts_) onStart(start);
    }
    if (onMute) {
        for (const auto& change : changes_) onMute(change);
    }
}

void FaderPlayer::keepPlayable(Clock::time_point now) {
    std::erase_if(starts_, [&](const FaderPlanner::Start& start) {
        const auto& track = start.cue.track;
        if (state_.blocked.contains(track)) return true;
        const auto hold = state_.held.find(track);
        if (hold == state_.held.end() || hold->second.released) return false;
        // A start 0.8 s after the hand move is dropped; one at 1.2 s passes and marks the hold
        // released.
        if (std::chrono::duration<double>(now - hold->second.at).count() <= holdSeconds) return true;
        hold->second.released = true;
        return false;
    });
    // Holds do not filter mute changes; recordings do.
    std::erase_if(changes_, [&](const MuteCue& cue) { return state_.blocked.contains(cue.track); });
}

void FaderPlayer::remember(const LastTick& frame) noexcept {
    state_.lastTick = frame;
    if (frame.ok) state_.lastRead = frame;
    // histHead_ is the next slot to write; once the ring is full, that is the oldest frame.
    histSecs_[histHead_] = showSeconds(frame.tc, frame.fps);
    histAt_[histHead_] = secondsOf(frame.at);
    histOK_[histHead_] = frame.ok;
    histHead_ = (histHead_ + 1) % historySize;
    histCount_ = std::min(histCount_ + 1, historySize);
}

std::optional<std::pair<Timecode, int>> FaderPlayer::currentTimecode(Clock::time_point at) const {
    return timecodeAt(at, &LastTick::ok);
}

std::optional<std::pair<Timecode, int>> FaderPlayer::recordingTimecode(Clock::time_point at) const {
    return timecodeAt(at, &LastTick::running);
}

std::optional<std::pair<Timecode, int>> FaderPlayer::timecodeAt(Clock::time_point at, bool LastTick::*counts) const {
    std::optional<LastTick> last;
    {
        const std::lock_guard guard(mutex_);
        // Copied so that the arithmetic below runs without keeping the IO thread waiting.
        last = state_.lastTick;
    }
    if (!last || !((*last).*counts)) return std::nullopt;
    const double offset = std::chrono::duration<double>(at - last->at).count();
    if (std::abs(offset) >= staleSeconds) return std::nullopt;
    return std::pair{FaderRecording::adding(last->tc, offset, last->fps), last->fps};
}

std::optional<double> FaderPlayer::secondsAt(Clock::time_point at) const {
    const std::lock_guard guard(mutex_);
    const double t = secondsOf(at);
    for (std::size_t i = 0; i < histCount_; ++i) {
        // Walks from the newest frame backwards. Adding historySize keeps the unsigned index from
        // wrapping: head 0 and i 0 give slot 159.
        const std::size_t slot = (histHead_ + historySize - 1 - i) % historySize;
        // Frames stamped a little after the moment still count as its frame.
        if (histAt_[slot] > t + 0.02) continue;
        // The first frame not later than the moment decides alone. If it was not a normal forward
        // frame or is too old, there is no answer, rather than one guessed from an earlier frame.
        if (histOK_[slot] && t - histAt_[slot] < staleSeconds) return histSecs_[slot] + (t - histAt_[slot]);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tickwell
