// The fader side's share of the 30 Hz poll: ends recordings by the Touch and Latch rules, shows
// the recordings in progress on the timeline, ends the holds the player released and stale ones
// and the timeline's editing hold, and stops the link's fades once time code stops coming.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/SyncLog.hpp"
#include "app/controller/FaderAutomation.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderRecPass.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr auto editingHoldLimit = 3s;   // a drag whose end never came lets plans run again
constexpr auto staleFrames = std::chrono::duration_cast<FaderAutomation::Clock::duration>(Seconds(FaderPlayer::staleSeconds));

}  // namespace

void FaderAutomation::holdFaderEditing() {
    assertMain();
    faderEditingAt_ = env_.now();
    faderEditing_ = true;
}

void FaderAutomation::endFaderEditing() {
    assertMain();
    if (!faderEditing_) return;
    faderEditing_ = false;
    faderEditingAt_.reset();
    if (!faderPlayPending_) return;
    faderPlayPending_ = false;
    replanFaders();
}

void FaderAutomation::dropStaleManualMoves() {
    assertMain();
    const bool on = automation_.faderMode == FaderMode::on;
    std::unordered_map<FaderTrack, Clock::time_point> moves = manualMoves_;
    const std::size_t held = moves.size();
    std::erase_if(moves, [&](const auto& entry) { return !on || !automation_.faderSetup.plays(entry.first); });
    if (moves.size() != held) setManualMoves(std::move(moves));
}

void FaderAutomation::recoverDroppedFrameMoves() {
    const std::uint64_t dropped = faderLink_.droppedFrameMoves();
    if (dropped == droppedFrameMovesSeen_) return;
    const std::uint64_t lately = dropped - droppedFrameMovesSeen_;
    droppedFrameMovesSeen_ = dropped;
    SyncLog::append("fader link queue full: " + std::to_string(lately) + " moves dropped \u2192 chase to line",
                    env_.stateFolder, std::chrono::system_clock::now());
    chaseToLine("queue full");
}

void FaderAutomation::faderHousekeeping() {
    assertMain();
    if (handMovePending_ > 0) {
        timeline_.handMoveCount += handMovePending_;
        handMovePending_ = 0;
        hooks_.mark(StateGroup::timeline);
    }
    publishRecPreview();
    takeReleasedHolds();
    dropStaleManualMoves();
    recoverDroppedFrameMoves();
    const Clock::time_point now = env_.now();
    if (faderEditing_ && faderEditingAt_ && now - *faderEditingAt_ > editingHoldLimit) endFaderEditing();
    if (automation_.faderMode == FaderMode::on) {
        const Clock::time_point lastTick =
            faderPlayer_.withState([](const FaderPlayer::State& state) { return state.lastAnyTick; });
        if (now - lastTick <= staleFrames) {
            fadersStoppedForStale_ = false;
        } else if (!fadersStoppedForStale_) {
            // One stop per gap: the fades of a stopped show must not run on by themselves.
            faderLink_.stop();
            fadersStoppedForStale_ = true;
        }
    }
    finishDueRecMoves();
}

void FaderAutomation::publishRecPreview() {
    std::unordered_map<FaderTrack, std::vector<TimelineState::PreviewPoint>> preview;
    for (const auto& [track, move] : recMoves_) {
        const double base = FaderPlayer::showSeconds(move.tc, move.fps);
        std::vector<TimelineState::PreviewPoint>& line = preview[track];
        line.reserve(move.points.size());
        for (const FaderRecording::Point& point : move.points) line.push_back({base + point.t, FaderLaw::position(point.db)});
    }
    // Only a new strip or sample redraws the timeline, not every poll.
    const auto& published = timeline_.recPreview;
    const bool sameShape = preview.size() == published.size() &&
                           std::all_of(preview.begin(), preview.end(), [&](const auto& entry) {
                               const auto old = published.find(entry.first);
                               return old != published.end() && old->second.size() == entry.second.size();
                           });
    if (sameShape) return;
    timeline_.recPreview = std::move(preview);
    hooks_.mark(StateGroup::timeline);
    hooks_.timelineChanged();
}

void FaderAutomation::finishDueRecMoves() {
    if (recMoves_.empty()) return;
    const Clock::time_point now = env_.now();
    const std::optional<std::pair<Timecode, int>> current = faderPlayer_.recordingTimecode(now);
    const std::optional<double> running =
        current ? std::optional(FaderPlayer::showSeconds(current->first, current->second)) : std::nullopt;
    const std::optional<double> read = faderPlayer_.withState([](const FaderPlayer::State& state) {
        return state.lastRead ? std::optional(FaderPlayer::showSeconds(state.lastRead->tc, state.lastRead->fps)) : std::nullopt;
    });
    const bool on = automation_.faderMode == FaderMode::on;
    // Finishing edits the show and may replan: every recording is decided on first.
    struct Ended {
        FaderTrack track;
        FaderRecMove move;
        std::optional<double> end;  // Latch: the show time it ran to
    };
    std::unordered_map<FaderTrack, FaderRecMove> kept = recMoves_;
    std::vector<Ended> ended;
    for (auto& [track, move] : kept) {
        const FaderRecPass::Code code{.writing = on && isWriteTrack(track), .running = running, .read = read};
        FaderRecPass::Step step = FaderRecPass::step(move, code, now);
        if (step.ends) {
            ended.push_back({track, move, step.end});
        } else {
            move = std::move(step.move);
        }
    }
    for (const Ended& entry : ended) kept.erase(entry.track);
    setRecMoves(std::move(kept));
    for (const Ended& entry : ended) finishRecMove(entry.track, entry.move, entry.end);
}

}  // namespace tickwell
