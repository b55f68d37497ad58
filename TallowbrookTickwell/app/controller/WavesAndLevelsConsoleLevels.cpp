// Console level recording: the meter levels the console reports, sampled every 40 ms while
// time code runs, placed in show time and kept as level takes of 30 s.
#include <algorithm>

#include "app/controller/WavesAndLevels.hpp"
#include "console/LV1Link.hpp"
#include "faders/FaderPlayer.hpp"
#include "platform/LanguageFlag.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {

namespace {

constexpr int missingTicksToEnd = 25;    // samples without show time or meters that end a take (1 s)
constexpr std::size_t liveEvery = 12;    // columns between two refreshes of the growing take
constexpr std::size_t shortestTake = 3;  // columns (0.12 s); shorter takes are dropped
constexpr double chunkSeconds = 30;
constexpr double silenceDB = -144;

}  // namespace

void WavesAndLevels::installMeterCallback() {
    assertMain();
    // The buffer is shared: a report may still arrive on the link's queue while the link goes.
    lv1_.onMeters = [meters = levelMeters_](const std::unordered_map<FaderTrack, double>& levels) { meters->add(levels); };
}

void WavesAndLevels::setLevelRecording(bool on) {
    assertMain();
    if (on == levels_.levelRecording) return;
    levels_.levelRecording = on;
    hooks_.mark(StateGroup::levels);
    levelRecordingChanged();
}

void WavesAndLevels::levelRecordingChanged() {
    assertMain();
    levelTimer_.reset();
    if (!levels_.levelRecording) {
        finishLevelTake();
        setLevelNotice(std::nullopt);
        return;
    }
    // Levels collected before the start are not recorded.
    levelMeters_->take();
    // A timer of the main thread's event loop: it also fires while a menu is open or the
    // engineer drags.
    levelTimer_ = std::make_unique<QTimer>();
    levelTimer_->setTimerType(Qt::PreciseTimer);
    levelTimer_->setInterval(levelTickInterval);
    connect(levelTimer_.get(), &QTimer::timeout, this, &WavesAndLevels::levelTick);
    levelTimer_->start();
    levelTick();
}

void WavesAndLevels::levelTick() {
    assertMain();
    // The link's own flag: the same fact as its published state, without waiting for the main
    // queue to pass it on.
    if (!lv1_.isConnected()) {
        finishLevelTake();
        setLevelNotice(localized<std::string>("Shape needs LV1: choose the console on the Scenes tab.",
                                              "Kuju jaoks on vaja LV1-t: vali pult vahelehel Stseenid."));
        return;
    }
    if (const std::optional<double> t = faderPlayer_.secondsAt(env_.now())) {
        if (const std::optional<LevelMeterBuffer::Levels> meters = levelMeters_->take()) {
            levelMissing_ = 0;
            setLevelNotice(std::nullopt);
            std::optional<std::size_t> index;
            if (levelBuilder_) {
                index = levelBuilder_->place(*t);
                if (!index) finishLevelTake();
            }
            if (!levelBuilder_) {
                std::vector<FaderTrack> tracks;
                for (const auto& entry : *meters) tracks.push_back(entry.first);
                if (tracks.empty()) return;
                std::sort(tracks.begin(), tracks.end());
                levelBuilder_.emplace(*t, std::move(tracks), LevelShape::rate);
                index = 0;
            }
            const std::vector<FaderTrack>& tracks = levelBuilder_->tracks();
            levelBuilder_->put(
                [&](std::size_t k) {
                    const auto level = meters->find(tracks[k]);
                    return LevelShape::byte(level == meters->end() ? silenceDB : level->second);
                },
                *index);
            if (static_cast<double>(levelBuilder_->count()) >= chunkSeconds * LevelShape::rate) {
                // The next piece joins this one without a gap and keeps its strips.
                const double next = levelBuilder_->expectedNext();
                std::vector<FaderTrack> kept = levelBuilder_->tracks();
                finishLevelTake();
                levelBuilder_.emplace(next, std::move(kept), LevelShape::rate);
            } else if (levelBuilder_->count() % liveEvery == 0) {
                setLevelLive(levelBuilder_->take());
            }
            return;
        }
    }
    if (++levelMissing_ < missingTicksToEnd) return;
    finishLevelTake();
    setLevelNotice(localized<std::string>("Waiting for running time code…", "Ootan, et timecode jookseks…"));
}

void WavesAndLevels::finishLevelTake() {
    assertMain();
    if (!levelBuilder_) return;
    const LevelTakeBuilder builder = std::move(*levelBuilder_);
    levelBuilder_.reset();
    setLevelLive(std::nullopt);
    if (builder.count() < shortestTake) return;
    setLevelTakes(LevelShape::merge(levels_.levelTakes, LevelShape::dropSilent(builder.take())));
}

void WavesAndLevels::setLevelNotice(std::optional<std::string> notice) {
    if (notice == levels_.levelNotice) return;
    levels_.levelNotice = std::move(notice);
    hooks_.mark(StateGroup::levels);
}

void WavesAndLevels::setLevelLive(std::optional<LevelTake> take) {
    levels_.levelLive = std::move(take);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
}

}  // namespace tickwell
