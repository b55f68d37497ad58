// The engineer's hands on the console: fader moves and mute presses recorded on W strips, holds
// against the automation on strips that play it, and the automation areas offered for what was
// recorded outside them.
#include <algorithm>
#include <cmath>

#include "app/controller/FaderAutomation.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderRecording.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

using Seconds = std::chrono::duration<double>;

// The recording begins a little before the first report: the hand was already moving.
constexpr double leadIn = 0.1;
constexpr double returnAfter = 1.0;          // a Touch recording returns to the old line after this
constexpr double muteReplaceWindow = 0.3;    // a press this close to a mute change replaces it
constexpr double muteOfferLength = 0.5;      // the area offered for a mute press
constexpr double offerMergeGap = 2.0;        // offers this close to each other become one
constexpr double lineStepTolerance = 0.002;  // fader position

// Only mute presses are checked against this list; recordHandMove takes a report for any track
// that is W or R.
bool isSupportedType(const FaderTrack& track) {
    const auto& types = FaderTrack::supportedTypes;
    return std::find(types.begin(), types.end(), track.type) != types.end();
}

}  // namespace

// W is asked before R, so a strip with both records instead of being held. On a W strip the first
// report opens a recording and later ones extend it; the 30 Hz poll or finishAllRecMoves ends it.
// Nothing reaches the show's points until then.
void FaderAutomation::recordHandMove(const FaderTrack& track, double level, std::optional<double> previous,
                                Clock::time_point at) {
    assertMain();
    // A pause does not stop recording: the engineer may well record while playback waits.
    if (automation_.faderMode != FaderMode::on) return;
    if (isWriteTrack(track)) {
        // Counted even when the recording is refused below. The poll adds the sum to the
        // timeline's count, so a burst of reports marks the timeline once per poll and not once
        // per move.
        ++handMovePending_;
        std::unordered_map<FaderTrack, FaderRecMove> moves = recMoves_;
        if (const auto running = moves.find(track); running != moves.end()) {
            FaderRecMove& move = running->second;
            move.last = at;
            // Point times count from move.tc, which lies leadIn before the first report. A report
            // 0.5 s after the first is therefore stored at t = 0.6.
            move.points.push_back({Seconds(at - move.started).count() + leadIn, level});
            setRecMoves(std::move(moves));
            return;
        }
        const auto begin = std::chrono::duration_cast<Clock::duration>(Seconds(leadIn));
        // The time code is asked for the moment 0.1 s before the report, so that t = 0 of the
        // recording and move.tc are the same instant.
        const std::optional<std::pair<Timecode, int>> now = faderPlayer_.recordingTimecode(at - begin);
        if (!now) {
            setFaderNotice(localized<std::string>(
                "Recording needs running time code. Start the time code, then move the fader.",
                "Salvestamiseks peab timecode jooksma. Käivita timecode ja liiguta siis faderit."));
            return;
        }
        setFaderNotice(std::nullopt);
        const auto& [tc, fps] = *now;
        // lastRun and lastRead begin at the start time, so a Latch recording finished before the
        // first poll still has an end to use. The latch flag is copied from the setup here, and
        // finishAllRecMoves goes by this copy, not by the setting at the end.
        FaderRecMove move{.tc = tc, .fps = fps, .started = at, .last = at, .points = {},
                          .lastRun = FaderPlayer::showSeconds(tc, fps), .lastRunAt = at,
                          .lastRead = FaderPlayer::showSeconds(tc, fps), .latch = automation_.faderSetup.latch};
        // With a known earlier level the line ramps from it to the new one over the lead-in, for
        // example from -10 at t = 0 to -8 at t = 0.1. Without one there is a single point at t =
        // 0.
        if (previous) {
            move.points = {{0, *previous}, {leadIn, level}};
        } else {
            move.points = {{0, level}};
        }
        moves.emplace(track, std::move(move));
        setRecMoves(std::move(moves));
        return;
    }
    if (automation_.faderSetup.reads(track)) {
        // Held: the player leaves the strip alone for a second after each move, the chase always.
        std::unordered_map<FaderTrack, Clock::time_point> moves = manualMoves_;
        moves[track] = at;
        setManualMoves(std::move(moves));
    }
}

// A press has no recording in progress: it becomes a mute change at once, at the time code of
// `at`.
void FaderAutomation::recordHandMute(const FaderTrack& track, bool muted, Clock::time_point at) {
    assertMain();
    if (automation_.faderMode != FaderMode::on || !isSupportedType(track) || !isWriteTrack(track)) return;
    const std::optional<std::pair<Timecode, int>> now = faderPlayer_.recordingTimecode(at);
    if (!now) {
        setFaderNotice(localized<std::string>(
            "Recording needs running time code. Start the time code, then press the mute.",
            "Salvestamiseks peab timecode jooksma. Käivita timecode ja vajuta siis mute'i."));
        return;
    }
    const Timecode tc = now->first;
    const int fps = now->second;
    const double t = FaderPlayer::showSeconds(tc, fps);
    // With writeNew set, a strip outside the write list counts as W only while it has no
    // automation. This call puts it on the list, so that the mute change added below does not end
    // its W.
    showRecordedTrack(track);
    const std::vector<FaderTrack>& rows = automation_.faderSetup.muteRows;
    if (std::find(rows.begin(), rows.end(), track) == rows.end()) setMuteRow(track, true);
    if (!AutoRanges::covers(automation_.faderSetup.autoRanges, track, t, t + muteOfferLength, fps, true)) {
        offerAutoArea({track, t, t + muteOfferLength, fps, true});
    }
    std::vector<MuteCue> cues = automation_.muteCues;
    // Mute changes of this strip within 0.3 s on either side give way: a press at 10.0 s replaces
    // one at 9.8 or 10.2 s but leaves one at 9.6 s. Bounces and second thoughts thus leave one
    // change.
    std::erase_if(cues, [&](const MuteCue& cue) {
        return cue.track == track && std::abs(FaderPlayer::showSeconds(cue.tc, fps) - t) <= muteReplaceWindow;
    });
    cues.push_back(MuteCue{UUID::random(), tc, track, muted});
    mutesEdited(MuteCue::sorted(std::move(cues)));
}

// Offers merge only within one strip and one kind, level or mute. An offer of 10 to 12 s followed
// by 13.5 to 15 s becomes 10 to 15 s, as 12 + 2 reaches past 13.5. The first near offer found is
// widened in place and keeps its fps.
void FaderAutomation::offerAutoArea(const AutoOffer& offer) {
    std::vector<AutoOffer>& offers = faderEngine_.autoOffer;
    const auto near = std::find_if(offers.begin(), offers.end(), [&](const AutoOffer& old) {
        return old.track == offer.track && old.mute == offer.mute && old.to + offerMergeGap >= offer.from &&
               old.from - offerMergeGap <= offer.to;
    });
    if (near != offers.end()) {
        near->from = std::min(near->from, offer.from);
        near->to = std::max(near->to, offer.to);
    } else {
        offers.push_back(offer);
    }
    hooks_.mark(StateGroup::faderEngine);
}

// Writes a finished recording into the show. `end` is the show time a Latch recording ran to, and
// is empty for Touch. Callers take the recording out of recMoves_ first, so the strip is no longer
// blocked in the player when the edit below replans.
void FaderAutomation::finishRecMove(const FaderTrack& track, const FaderRecMove& move, std::optional<double> end) {
    assertMain();
    const int fps = move.fps;
    const double s0 = FaderPlayer::showSeconds(move.tc, fps);
    double tmax = 0;
    for (const FaderRecording::Point& point : move.points) tmax = std::max(tmax, point.t);
    const double end0 = s0 + tmax;

    std::vector<FaderPoint> pts = FaderPoints::fromRecording(move.tc, fps, track, move.points);
    if (pts.empty()) {
        // The level never changed: a Touch recording leaves the line alone, a Latch one holds
        // the level it found.
        if (move.points.empty() || !end) return;
        pts.emplace_back(UUID::random(), move.tc, track, move.points.back().db);
    }
    const double level = pts.back().level;
    showRecordedTrack(track);

    // This refers to the live points, so everything read from it has to come before pointsEdited
    // replaces them.
    const std::vector<FaderPoint>& old = automation_.faderPoints;
    double until = 0;
    std::vector<FaderPoint> points;
    // The level is held to `end` only when that lies past the last point. With a start at 100 s
    // and a last point at t = 4, an end of 110 replaces 100 to 110 s; no end, or one at 103,
    // replaces 100 to 104 s and returns to the old line by 105 s.
    if (end && *end > end0) {
        const double e = *end;
        const std::optional<double> oldLine = FaderPoints::position(e, old, track, fps);
        const bool later = std::any_of(old.begin(), old.end(), [&](const FaderPoint& point) {
            return point.track == track && FaderPlayer::showSeconds(point.tc, fps) > e;
        });
        const Timecode te = FaderRecording::adding(Timecode{0, 0, 0, 0}, std::max(0.0, e), fps);
        pts.emplace_back(UUID::random(), te, track, level);
        // Both values are compared as fader positions, not dB. With no old point after the end
        // there is nothing to step back to, and the recorded level stays the last.
        if (oldLine && later && std::abs(*oldLine - FaderLaw::position(level)) > lineStepTolerance) {
            // The line steps back to the old automation where the run ended.
            const double back = *oldLine <= 0 ? FaderLaw::minDB : std::round(FaderLaw::db(*oldLine) * 10) / 10;
            // It shares its time code with the point before it, so the line jumps instead of
            // ramping, and it must come second. A level of -12.34 dB is rounded to -12.3.
            pts.emplace_back(UUID::random(), te, track, back);
        }
        points = FaderPoints::replace(old, track, s0, e, pts, fps);
        until = e;
    } else {
        points = FaderPoints::replace(old, track, s0, end0, pts, fps, returnAfter);
        until = end0 + returnAfter;
    }
    pointsEdited(std::move(points));
    if (until > s0 && !AutoRanges::covers(automation_.faderSetup.autoRanges, track, s0, until, fps, false)) {
        offerAutoArea({track, s0, until, fps, false});
    }
    // When the line steps back, this is the id of the step-back point, not of the last level the
    // hand set.
    faderEngine_.lastRecordedID = pts.back().id;
    hooks_.mark(StateGroup::faderEngine);
}

// Ends the recordings at once, without asking the Touch and Latch rules. Latch ones run to the
// last time code read; Touch ones get no end and return to the old line.
void FaderAutomation::finishAllRecMoves() {
    assertMain();
    const std::unordered_map<FaderTrack, FaderRecMove> moves = recMoves_;
    setRecMoves({});
    for (const auto& [track, move] : moves) {
        finishRecMove(track, move, move.latch ? std::optional(move.lastRead) : std::nullopt);
    }
}

// Every new point passes through here, so the player's state is touched only when the set of
// strips changes. Equal sizes with every new strip already present mean the same set.
void FaderAutomation::setRecMoves(std::unordered_map<FaderTrack, FaderRecMove> moves) {
    const bool sameStrips =
        moves.size() == recMoves_.size() &&
        std::all_of(moves.begin(), moves.end(), [&](const auto& entry) { return recMoves_.contains(entry.first); });
    recMoves_ = std::move(moves);
    if (sameStrips) return;
    std::unordered_set<FaderTrack> blocked;
    for (const auto& entry : recMoves_) blocked.insert(entry.first);
    faderPlayer_.withState([&](FaderPlayer::State& state) { state.blocked = std::move(blocked); });
}

// The points are stored before the plan is made, as setFaderPoints does not replan by itself,
// unlike setFaderSetup.
void FaderAutomation::pointsEdited(std::vector<FaderPoint> points) {
    setFaderPoints(std::move(points));
    replanFaders();
}

void FaderAutomation::mutesEdited(std::vector<MuteCue> cues) {
    setMuteCues(std::move(cues));
    replanFaders();
}

}  // namespace tickwell
