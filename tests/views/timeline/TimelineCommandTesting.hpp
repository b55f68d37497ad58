/*
 * Gives the timeline's command tests a real view over a started controller, along with short names
 * for tracks and makers for points, mutes and prompt answers. The fixture is itself a
 * LaneCommands: when made() hands it to the view's commands, the calls meant for the lanes end up
 * in its counters and lists. A test calls made() first, then reaches the state, keys, menus and
 * events through the view.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "WindowTesting.hpp"
#include "faders/FaderPoints.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineCommands.hpp"

namespace tickwell::testkit {

// Channel indexes count from zero, so channel 1 has index 0.
inline const FaderTrack ch1{FaderTrack::channel, 0};
inline const FaderTrack ch2{FaderTrack::channel, 1};
inline const FaderTrack ch3{FaderTrack::channel, 2};
inline const FaderTrack send1{FaderTrack::channel, 0, 2};
inline const FaderTrack pan1{FaderTrack::channel, 0, FaderTrack::panAux};

// The time becomes a time code at 25 fps, matching the fixture's rate. A fresh id keeps two points
// at the same place distinct.
inline FaderPoint pointAt(const FaderTrack& track, double seconds, double level = -10) {
    return {UUID::random(), FaderPoints::tc(seconds, 25), track, level};
}
inline MuteCue muteAt(const FaderTrack& track, double seconds, bool on = true) {
    return {UUID::random(), FaderPoints::tc(seconds, 25), track, on};
}
// The answer of a user who presses the button with this index and touches nothing else.
inline Prompts::Answer button(std::size_t index) {
    return {.button = index, .suppressed = false, .checks = {}, .fields = {}};
}

// The timeline over a started Controller (25 fps, no time code), not shown unless a test shows
// it, with the lanes' operations recorded instead of run.
struct TimelineTest : WindowTest, LaneCommands {
    int copies = 0;
    std::vector<std::optional<FaderTrack>> pastes;
    std::vector<bool> ghosts;
    std::vector<ViewPoint> added;
    // What addPoint returns; a test sets it to false to act out a point that was not added.
    bool addPointResult = true;
    int waveCommits = 0;
    // Built from the controller, which comes from a base class, so the view is destroyed before
    // it.
    std::unique_ptr<FaderTimelineView> view;

    ~TimelineTest() override { LanguageFlag::shared().switchTo(false, false); }

    // `recordLanes` false keeps the frame's own wiring to its lanes area.
    FaderTimelineView& made(bool recordLanes = true) {
        // This must come first, because the view takes the controller by reference.
        started();
        view = std::make_unique<FaderTimelineView>(*controller);
        if (recordLanes) view->commands().setLanes(*this);
        return *view;
    }
    void copySelectedPoints() override { ++copies; }
    void paste(std::optional<FaderTrack> onto) override { pastes.push_back(onto); }
    bool addPoint(ViewPoint at, const std::vector<LaneBand>&) override {
        added.push_back(at);
        return addPointResult;
    }
    void updateAddGhost(bool down) override { ghosts.push_back(down); }
    void commitWaveStart() override { ++waveCommits; }
    // This accessor and the four after it go through the view pointer, so they need made() to have
    // run and the view not to be released.
    TimelineViewState& state() { return view->model().state(); }
    TimelineSettings& settings() { return view->model().settings(); }
    TimelineKeys& keys() { return view->commands().keys(); }
    TimelineMenus& menus() { return view->commands().menus(); }
    TimelineEvents& events() { return view->commands().events(); }
    std::size_t undoSteps() const { return controller->timelineState().timelineUndo.size(); }
    void setEngine(LockState lock, std::optional<Timecode> tc) {
        EngineSnapshot snapshot;
        snapshot.state = lock;
        snapshot.tc = tc;
        // The snapshot has a rate only together with a time code.
        snapshot.rate = tc ? std::optional<FrameRate>(FrameRate::fps25) : std::nullopt;
        controller->liveClock().setSnapshot(snapshot);
    }
};

}  // namespace tickwell::testkit
