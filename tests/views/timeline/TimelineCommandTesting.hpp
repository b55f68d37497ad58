#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "WindowTesting.hpp"
#include "faders/FaderPoints.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell::testkit {

inline const FaderTrack ch1{FaderTrack::channel, 0};
inline const FaderTrack ch2{FaderTrack::channel, 1};
inline const FaderTrack ch3{FaderTrack::channel, 2};
inline const FaderTrack send1{FaderTrack::channel, 0, 2};
inline const FaderTrack pan1{FaderTrack::channel, 0, FaderTrack::panAux};

inline FaderPoint pointAt(const FaderTrack& track, double seconds, double level = -10) {
    return {UUID::random(), FaderPoints::tc(seconds, 25), track, level};
}
inline MuteCue muteAt(const FaderTrack& track, double seconds, bool on = true) {
    return {UUID::random(), FaderPoints::tc(seconds, 25), track, on};
}
inline Prompts::Answer button(std::size_t index) { return {.button = index, .suppressed = false, .checks = {}, .fields = {}}; }

// The timeline's state and settings over a started Controller (25 fps, no time code), with the
// other pieces' operations recorded instead of run.
struct TimelineTest : WindowTest {
    TimelineViewState state;
    TimelineSettings settings{store};
    int copies = 0;
    std::vector<std::optional<FaderTrack>> pastes;
    std::vector<UUID> renamed;
    std::vector<bool> ghosts;
    std::vector<ViewPoint> added;
    bool addPointResult = true;
    int waveCommits = 0;
    std::unique_ptr<TimelineContext> context;

    ~TimelineTest() override { LanguageFlag::shared().switchTo(false, false); }

    TimelineContext& made() {
        started();
        context = std::make_unique<TimelineContext>(TimelineContext{
            .controller = *controller,
            .state = state,
            .settings = settings,
            .hooks = {
                .copySelectedPoints = [this] { ++copies; },
                .paste = [this](std::optional<FaderTrack> onto) { pastes.push_back(onto); },
                .addPoint = [this](ViewPoint at, const std::vector<LaneBand>&) {
                    added.push_back(at);
                    return addPointResult;
                },
                .beginRename = [this](const UUID& marker) { renamed.push_back(marker); },
                .commitWaveStart = [this] { ++waveCommits; },
                .updateAddGhost = [this](bool down) { ghosts.push_back(down); },
                .stateChanged = {},
            },
        });
        return *context;
    }
    std::size_t undoSteps() const { return controller->timelineState().timelineUndo.size(); }
    void setEngine(LockState lock, std::optional<Timecode> tc) {
        EngineSnapshot snapshot;
        snapshot.state = lock;
        snapshot.tc = tc;
        snapshot.rate = tc ? std::optional<FrameRate>(FrameRate::fps25) : std::nullopt;
        controller->liveClock().setSnapshot(snapshot);
    }
};

}  // namespace tickwell::testkit
