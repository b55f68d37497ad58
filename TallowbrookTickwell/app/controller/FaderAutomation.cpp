// The fader automation's switch, the wiring of the player and the links to the area, the
// plans the player runs, the pause, the chase and return to the line and the console values the
// timeline shows.
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "app/SyncLog.hpp"
#include "app/controller/ConsoleState.hpp"
#include "app/controller/FaderAutomation.hpp"
#include "app/controller/StoredNumbers.hpp"
#include "console/LV1Link.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/CueRules.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/MuteTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UserDefaults.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto reconnectChaseDelay = 1000ms;
constexpr auto consoleFlushDelay = 500ms;
constexpr double chaseFade = 1.0;
constexpr int fallbackFps = 25;

bool isLocal(const std::string& endpoint) {
    return endpoint == "127.0.0.1" || endpoint == "::1" || endpoint.starts_with("::1%");
}

// A strip, pan or send that a console can have.
bool isConsoleStrip(const FaderTrack& track) { return CueRules::isPlayableStrip(track) && track.auxIsValid(); }

// The level of the strip's line at `t`, to 0.1 dB; absent when the strip has no line there.
std::optional<double> lineLevel(const std::vector<FaderPoint>& points, const FaderTrack& track, double t, int fps) {
    const std::optional<double> position = FaderPoints::position(t, points, track, fps);
    if (!position) return std::nullopt;
    if (*position <= 0) return -144.0;
    return std::round(FaderLaw::db(*position) * 10) / 10;
}

}  // namespace

FaderAutomation::FaderAutomation(ControllerEnvironment& environment, Engines engines, Hooks hooks)
    : env_(environment),
      lv1_(engines.lv1),
      faderLink_(engines.link),
      faderPlayer_(engines.player),
      consoleReader_(engines.reader),
      wavesAndLevels_(engines.waves),
      hooks_(std::move(hooks)) {
    automationSave_.setSingleShot(true);
    connect(&automationSave_, &QTimer::timeout, this, [this] { saveAutomation(); });
}

void FaderAutomation::assertMain() const { assert(MainQueue::isCurrent()); }

void FaderAutomation::setFaderMode(FaderMode mode) {
    assertMain();
    if (mode == automation_.faderMode) return;
    hooks_.commitRows();
    faderEngine_.faderTakeovers.clear();
    faderEngine_.faderNotice.reset();
    hooks_.mark(StateGroup::faderEngine);
    automation_.faderMode = mode;
    hooks_.mark(StateGroup::automation);
    // The player has moved nothing yet: the first stop for missing frames follows frames that
    // played. Stopping at once would drop a scene fade that a console recall starts before the
    // next poll.
    if (mode == FaderMode::on) fadersStoppedForStale_ = true;
    applyFaderMode();
}

void FaderAutomation::applyFaderMode() {
    assertMain();
    const bool on = automation_.faderMode == FaderMode::on;
    const std::optional<std::string> id = hooks_.console().lv1ConsoleID ? hooks_.console().lv1ConsoleID : demoConsoleID();
    const std::optional<LV1Console> console = on ? chosenConsole() : std::nullopt;
    if (on && !console && id) {
        // The chosen console has not been found yet: the link keeps what it has until the list
        // of consoles brings it and applies the mode again.
        faderPlayer_.setEnabled(on);
        updateFaderPause();
        return;
    }
    faderLink_.setConsole(console);
    faderPlayer_.setEnabled(on);
    if (!on) {
        faderLink_.stop();
        finishAllRecMoves();
        faderPauseKey_ = false;
    }
    updateFaderPause();
}

std::optional<LV1Console> FaderAutomation::chosenConsole() const {
    const std::optional<std::string> id = hooks_.console().lv1ConsoleID ? hooks_.console().lv1ConsoleID : demoConsoleID();
    if (!id) return std::nullopt;
    for (const LV1Console& console : hooks_.console().lv1Consoles) {
        if (console.id == *id) return console;
    }
    return std::nullopt;
}

std::optional<std::string> FaderAutomation::demoConsoleID() const {
    if (!env_.demo) return std::nullopt;
    const std::vector<LV1Console>& consoles = hooks_.console().lv1Consoles;
    const char* real = std::getenv("TB_DEMO_REAL_CONSOLE");
    if (real != nullptr && std::string_view(real) == "1") {
        if (consoles.empty()) return std::nullopt;
        return consoles.front().id;
    }
    for (const LV1Console& console : consoles) {
        if (std::any_of(console.endpoints.begin(), console.endpoints.end(), isLocal)) return console.id;
    }
    return std::nullopt;
}

void FaderAutomation::wireFaderCallbacks() {
    assertMain();
    FaderLink& link = faderLink_;
    // On the audio thread: the link's operations for frames, which neither allocate nor wait.
    faderPlayer_.onStart = [&link](const FaderPlanner::Start& start) { link.startFromFrame(start); };
    faderPlayer_.onMute = [&link](const MuteCue& cue) { link.muteFromFrame(cue.track, cue.on); };
    faderPlayer_.onStopAll = [&link] { link.stopFromFrame(); };
    // The links' callbacks arrive through the main queue, possibly after the area went.
    const QPointer<FaderAutomation> self(this);
    link.onPhase = [self](FaderLink::Phase phase) {
        if (self) self->handleFaderPhase(phase);
    };
    // The link passes the console's strip numbers on as they come; a strip no console has is
    // not taken in, so that nothing downstream computes with its numbers.
    link.onNames = [self](const std::unordered_map<FaderTrack, std::string>& names) {
        if (!self) return;
        std::unordered_map<FaderTrack, std::string> merged = self->consoleValues_.faderNames;
        for (const auto& [track, name] : names) {
            if (keepsStripName(track, name)) merged[track] = name;
        }
        self->setFaderNames(std::move(merged));
    };
    link.onHandMute = [self](const FaderTrack& track, bool muted, FaderLink::Clock::time_point at) {
        if (self && isConsoleStrip(track)) self->recordHandMute(track, muted, at);
    };
    link.onHandMove = [self](const FaderTrack& track, double level, std::optional<double> previous,
                             FaderLink::Clock::time_point at) {
        if (!self || !isConsoleStrip(track)) return;
        self->gatherConsoleValue(track, level);
        self->recordHandMove(track, level, previous, at);
    };
    link.onMuteGroup = [self](std::int64_t group, bool on) {
        if (self) self->handleMuteGroup(group, on);
    };
    link.onTakeover = [self](const FaderTrack& track) {
        if (self && isConsoleStrip(track)) self->noteTakeover(track);
    };
    link.onAuxes = [self](const std::vector<FaderTrack>& auxes) {
        if (!self || auxes.empty() || auxes == self->consoleValues_.sendAuxes) return;
        self->consoleValues_.sendAuxes = auxes;
        self->hooks_.mark(StateGroup::consoleValues);
    };
    lv1_.onTracks = [self](const std::vector<FaderTrack>& tracks) {
        if (!self || tracks == self->consoleValues_.faderTracks) return;
        self->consoleValues_.faderTracks = tracks;
        self->hooks_.mark(StateGroup::consoleValues);
    };
    replanFaders();
}

int FaderAutomation::currentPlanFps() const {
    if (const EngineSnapshot& snapshot = hooks_.snapshot(); snapshot.rate) return snapshot.rate->nominal();
    return automation_.faderSetup.fps.value_or(fallbackFps);
}

FaderAutomation::Planner FaderAutomation::planner() const {
    assertMain();
    std::optional<int> running;
    if (const EngineSnapshot& snapshot = hooks_.snapshot(); snapshot.rate) running = snapshot.rate->nominal();
    return [running](const std::vector<FaderPoint>& points, const std::vector<MuteCue>& mutes, const FaderSetup& setup) {
        return FaderPlan::of(points, mutes, setup, running.value_or(setup.fps.value_or(fallbackFps)));
    };
}

void FaderAutomation::replanFaders() {
    assertMain();
    if (faderEditing_) {
        faderPlayPending_ = true;
        return;
    }
    installPlan(FaderPlan::of(automation_.faderPoints, automation_.muteCues, automation_.faderSetup, currentPlanFps()));
}

void FaderAutomation::putPlan(std::optional<FaderPlan> plan) {
    // Made for the automation now in place, unless the running rate changed since.
    if (plan && !faderEditing_ && plan->fps == currentPlanFps()) {
        installPlan(std::move(*plan));
    } else {
        replanFaders();
    }
}

void FaderAutomation::installPlan(FaderPlan plan) {
    planFps_ = plan.fps;
    const FaderSetup& setup = automation_.faderSetup;
    const std::vector<FaderPoint>& points = automation_.faderPoints;
    faderLink_.setWriteTracks(std::unordered_set<FaderTrack>(setup.write.begin(), setup.write.end()));
    // Made beside the running plans and swapped in: the audio thread waits for no plan being
    // built, and the old plans go after the lock.
    FaderPlanner planner;
    planner.setSortedCues(std::move(plan.cues));
    MutePlanner mutePlanner;
    mutePlanner.setSortedCues(std::move(plan.mutes));
    faderPlayer_.withState([&](FaderPlayer::State& state) {
        planner.continueFrom(state.planner);
        mutePlanner.continueFrom(state.mutes);
        std::swap(state.planner, planner);
        std::swap(state.mutes, mutePlanner);
    });

    const std::optional<std::pair<Timecode, int>> now =
        automation_.faderMode == FaderMode::on ? faderPlayer_.currentTimecode(env_.now()) : std::nullopt;
    if (!now) {
        // Nothing plays now, so nothing left its area: a scene fade that runs on after the code
        // stopped is not cut by the next edit.
        fadersLiveNow_.clear();
        return;
    }
    const auto& [tc, rate] = *now;
    const double t = FaderPlayer::showSeconds(tc, rate);
    const std::vector<AutoRange> liveAreas = AutoRanges::betweenPoints(setup.autoRanges, points, rate);
    std::unordered_set<FaderTrack> live;
    for (const FaderPoint& point : points) {
        if (setup.plays(point.track) && AutoRanges::contains(liveAreas, point.track, t, rate, false)) {
            live.insert(point.track);
        }
    }
    // A strip that left its area, got W or lost R stops its running fade at once.
    std::vector<FaderTrack> gone;
    for (const FaderTrack& track : fadersLiveNow_) {
        if (!live.contains(track)) gone.push_back(track);
    }
    if (!gone.empty()) faderLink_.cancelFades(std::move(gone));
    fadersLiveNow_ = std::move(live);
}

void FaderAutomation::checkFrameRate(int fps) {
    assertMain();
    // The plan's frames become times at the running rate.
    if (fps != planFps_) replanFaders();
    const bool automation = !automation_.faderPoints.empty() || !automation_.muteCues.empty();
    const std::optional<int> made = automation_.faderSetup.fps;
    if (!made) {
        // A show with automation but no rate of its own takes the rate it is first played at.
        if (automation) {
            FaderSetup setup = automation_.faderSetup;
            setup.fps = fps;
            setFaderSetup(std::move(setup));
        }
        return;
    }
    // Told once per running rate that differs from the show's, not on every poll.
    if (*made == fps || !automation || faderRateWarned_ == fps) return;
    faderRateWarned_ = fps;
    const std::string show = std::to_string(*made);
    const std::string running = std::to_string(fps);
    faderEngine_.faderNotice = localized(
        "This show was made at " + show + " fps, the time code runs at " + running +
            " fps. Automation points are in frames, so their times shift slightly.",
        "See show tehti " + show + " fps-iga, timecode jookseb " + running +
            " fps-iga. Automaatika punktid on kaadrites, nende ajad nihkuvad veidi.");
    hooks_.mark(StateGroup::faderEngine);
}

void FaderAutomation::updateFaderPause() {
    assertMain();
    const bool paused = automation_.faderMode == FaderMode::on && (faderPauseConsole_ || faderPauseKey_);
    if (paused == faderEngine_.faderPaused) return;
    faderEngine_.faderPaused = paused;
    hooks_.mark(StateGroup::faderEngine);
    faderPlayer_.withState([paused](FaderPlayer::State& state) { state.paused = paused; });
    if (paused) {
        faderLink_.stop();
        return;
    }
    setManualMoves({});
    chaseToLine("resume");
}

void FaderAutomation::setFaderPauseKey(bool on) {
    assertMain();
    faderPauseKey_ = on;
    updateFaderPause();
}

int FaderAutomation::faderPauseGroup() const { return storedInt(env_.store, "faderPauseGroup"); }

void FaderAutomation::setFaderPauseGroup(int group) {
    assertMain();
    env_.store.set("faderPauseGroup", std::int64_t{group});
    // A pause that the previous group set would otherwise last until a report of the new group
    // clears it, and with no group none ever would.
    faderPauseConsole_ = false;
    updateFaderPause();
}

void FaderAutomation::handleMuteGroup(std::int64_t group, bool on) {
    // The console's group index may be any 64-bit number: it is compared, never computed with.
    const int pauseGroup = faderPauseGroup();
    if (pauseGroup < 1 || group != pauseGroup - 1) return;
    faderPauseConsole_ = on;
    updateFaderPause();
}

void FaderAutomation::handleFaderPhase(FaderLink::Phase phase) {
    if (phase != consoleValues_.faderPhase) {
        consoleValues_.faderPhase = phase;
        hooks_.mark(StateGroup::consoleValues);
    }
    // The link reconnects through `connecting`, so "back" means connected after a loss, not
    // connected straight after lost.
    if (phase == FaderLink::Phase::lost) faderLinkLost_ = true;
    if (phase == FaderLink::Phase::off) faderLinkLost_ = false;
    if (phase != FaderLink::Phase::connected || !faderLinkLost_) return;
    faderLinkLost_ = false;
    QTimer::singleShot(reconnectChaseDelay, this, [this] {
        if (consoleValues_.faderPhase != FaderLink::Phase::connected) return;
        SyncLog::append("fader link back \u2192 chase to line", env_.stateFolder, std::chrono::system_clock::now());
        chaseToLine("reconnect");
    });
}

void FaderAutomation::gatherConsoleValue(const FaderTrack& track, double level) {
    consolePending_[track] = level;
    if (consoleFlushQueued_) return;
    consoleFlushQueued_ = true;
    // The timeline follows the console's faders at most twice a second.
    QTimer::singleShot(consoleFlushDelay, this, [this] {
        consoleFlushQueued_ = false;
        std::unordered_map<FaderTrack, double> values = consoleValues_.consoleValues;
        for (const auto& [pending, value] : consolePending_) values[pending] = value;
        consolePending_.clear();
        setConsoleValues(std::move(values));
    });
}

void FaderAutomation::setConsoleValues(std::unordered_map<FaderTrack, double> values) {
    if (values == consoleValues_.consoleValues) return;
    consoleValues_.consoleValues = std::move(values);
    hooks_.mark(StateGroup::consoleValues);
    hooks_.timelineChanged();
}

void FaderAutomation::resetConsoleValues(std::chrono::milliseconds rereadAfter) {
    assertMain();
    setConsoleValues({});
    consolePending_.clear();
    consoleTried_.clear();
    consoleReadAt_ = Clock::time_point{};
    QTimer::singleShot(rereadAfter, this, [this] {
        if (hooks_.console().lv1State.phase != LV1LinkState::Phase::connected) return;
        readConsoleNames(true);
        readConsoleValues(true, {});
    });
}

bool FaderAutomation::isInAutomationArea(const FaderTrack& track, int fps, double at) const {
    std::vector<FaderPoint> own;
    std::copy_if(automation_.faderPoints.begin(), automation_.faderPoints.end(), std::back_inserter(own),
                 [&](const FaderPoint& point) { return point.track == track; });
    return AutoRanges::contains(AutoRanges::betweenPoints(automation_.faderSetup.autoRanges, own, fps), track, at, fps,
                                false);
}

void FaderAutomation::chaseToLine(const std::string& reason) {
    assertMain();
    if (automation_.faderMode != FaderMode::on || faderEngine_.faderPaused) return;
    const std::optional<std::pair<Timecode, int>> now = faderPlayer_.currentTimecode(env_.now());
    if (!now) return;
    const auto& [tc, fps] = *now;
    const double t = FaderPlayer::showSeconds(tc, fps);
    const FaderSetup& setup = automation_.faderSetup;
    const std::vector<FaderPoint>& points = automation_.faderPoints;

    std::unordered_set<FaderTrack> strips;
    for (const FaderPoint& point : points) strips.insert(point.track);
    for (const FaderTrack& track : strips) {
        if (!setup.plays(track) || manualMoves_.contains(track) || recMoves_.contains(track) ||
            !isInAutomationArea(track, fps, t)) {
            continue;
        }
        const std::optional<double> level = lineLevel(points, track, t, fps);
        if (!level) continue;
        faderLink_.start({FaderCue(UUID::random(), tc, track, *level, chaseFade, reason), std::nullopt});
    }
    // Mute lanes follow their state even on strips held by hand or being recorded.
    for (const FaderTrack& track : setup.muteRows) {
        if (!setup.plays(track) || !AutoRanges::contains(setup.autoRanges, track, t, fps, true)) continue;
        const std::optional<bool> muted = MuteTimeline::state(t, automation_.muteCues, track, fps);
        if (muted) faderLink_.mute(track, *muted);
    }
}

void FaderAutomation::returnToLine(const std::vector<FaderTrack>& tracks) {
    assertMain();
    std::unordered_map<FaderTrack, Clock::time_point> moves = manualMoves_;
    for (const FaderTrack& track : tracks) moves.erase(track);
    setManualMoves(std::move(moves));
    if (automation_.faderMode != FaderMode::on || faderEngine_.faderPaused || tracks.empty()) return;
    const std::optional<std::pair<Timecode, int>> now = faderPlayer_.currentTimecode(env_.now());
    if (!now) return;
    const auto& [tc, fps] = *now;
    const double t = FaderPlayer::showSeconds(tc, fps);
    for (const FaderTrack& track : tracks) {
        if (!automation_.faderSetup.plays(track) || !isInAutomationArea(track, fps, t)) continue;
        const std::optional<double> level = lineLevel(automation_.faderPoints, track, t, fps);
        if (level) faderLink_.start({FaderCue(UUID::random(), tc, track, *level, chaseFade, "return"), std::nullopt});
    }
}

void FaderAutomation::noteTakeover(const FaderTrack& track) {
    assertMain();
    std::vector<FaderTakeover>& takeovers = faderEngine_.faderTakeovers;
    takeovers.push_back(FaderTakeover{UUID::random(), track, env_.now()});
    constexpr std::size_t shown = 3;
    if (takeovers.size() > shown) takeovers.erase(takeovers.begin(), takeovers.end() - shown);
    hooks_.mark(StateGroup::faderEngine);
}

void FaderAutomation::takeReleasedHolds() {
    assertMain();
    const bool released = faderPlayer_.withState([](const FaderPlayer::State& state) {
        return std::any_of(state.held.begin(), state.held.end(), [](const auto& entry) { return entry.second.released; });
    });
    if (released) setManualMoves(manualMoves_);
}

void FaderAutomation::consoleSessionChanged() {
    // After another session is loaded the console needs a moment before its strips read true.
    constexpr std::chrono::seconds rereadAfter{2};
    resetConsoleValues(rereadAfter);
    faderLink_.stop();
    if (automation_.faderMode == FaderMode::on) {
        setFaderMode(FaderMode::off);
        setFaderNotice(localized<std::string>(
            "Another session was loaded on LV1: fader automation was switched off. Check the show, then switch it on "
            "again.",
            "LV1-s laaditi teine sessioon: faderiautomaatika lülitati välja. Kontrolli show'd ja lülita uuesti sisse."));
    }
}

void FaderAutomation::setFaderNotice(std::optional<std::string> notice) {
    if (notice == faderEngine_.faderNotice) return;
    faderEngine_.faderNotice = std::move(notice);
    hooks_.mark(StateGroup::faderEngine);
}

}  // namespace tickwell
