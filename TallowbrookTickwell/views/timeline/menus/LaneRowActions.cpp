#include "views/timeline/menus/LaneRowActions.hpp"

#include <QPointer>
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "faders/FaderRecording.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/menus/RowConfirmations.hpp"

namespace tickwell {

namespace {

const AudioWave* waveWithID(const std::vector<AudioWave>& waves, const UUID& id) {
    const auto found = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& wave) { return wave.id == id; });
    return found == waves.end() ? nullptr : &*found;
}

}  // namespace

LaneRowActions::LaneRowActions(TimelineContext& context) : context_(context) {}

FaderTimelineView& LaneRowActions::view() const { return context_.view; }

Controller& LaneRowActions::controller() const { return context_.view.controller(); }

void LaneRowActions::deleteRows(const FaderTrack& track) { view().laneMenuDeleteRows(track); }

void LaneRowActions::addAudioFileHere(const FaderTrack& track) {
    const TimelineViewState& state = view().state();
    controller().addAudioFile(track, state.editCursor, view().engineSeconds().value_or(state.viewStart));
}

void LaneRowActions::takeFromConsole(bool multi, const FaderTrack& track) {
    view().pushUndo();
    const std::vector<FaderTrack> lanes = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    const TimelineViewState& state = view().state();
    const double at = view().engineSeconds().value_or(state.editCursor.value_or(state.viewStart));
    const int fps = view().fps();
    Controller& c = controller();
    c.readConsoleValues(true, lanes, {}, [controller = QPointer<Controller>(&c), lanes, at, fps] {
        if (controller) controller->addPointsFromConsole(lanes, at, fps);
    });
}

void LaneRowActions::copyRowAutomation(const FaderTrack& track) { view().copyRowAutomation(track); }

void LaneRowActions::pasteRowAutomation(bool multi, const FaderTrack& track) {
    const std::vector<FaderTrack> targets = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    if (!context_.hooks.paste) return;
    for (const FaderTrack& target : targets) context_.hooks.paste(target);
}

void LaneRowActions::toggleMuteRow(const FaderTrack& track, bool shown) {
    if (shown && !RowConfirmations::confirmMuteRowRemoval(controller(), track)) return;
    view().pushUndo();
    controller().setMuteRow(track, !shown);
}

void LaneRowActions::togglePanRow(const FaderTrack& pan, bool shown) {
    if (shown) {
        removeSendRow(pan);
        return;
    }
    view().pushUndo();
    controller().setSendRow(pan, true);
}

void LaneRowActions::removeSendRow(const FaderTrack& track) {
    if (!RowConfirmations::confirmSendRowRemoval(controller(), track)) return;
    view().pushUndo();
    controller().setSendRow(track, false);
    view().state().selectedLanes.erase(track);
    view().touched(FaderTimelineView::Change::selection);
}

void LaneRowActions::hideChannels(const std::vector<FaderTrack>& channels) {
    view().pushUndo();
    controller().hideTracks(channels);
    for (const FaderTrack& channel : channels) view().state().selectedLanes.erase(channel);
    view().touched(FaderTimelineView::Change::selection);
}

void LaneRowActions::editWaveStart(const UUID& wave) {
    const AudioWave* found = waveWithID(controller().levelsState().audioWaves, wave);
    if (!found) return;
    TimelineViewState& state = view().state();
    state.waveEdit = wave;
    state.waveStartText =
        FaderRecording::adding(Timecode{}, std::max(found->take.start, 0.0), view().fps()).text(false);
    view().touched(FaderTimelineView::Change::waves);
}

void LaneRowActions::moveWaveStartToCursor(const UUID& wave) {
    view().pushUndo();
    controller().setAudioWaveStart(wave, view().cursorTime());
}

void LaneRowActions::showWaveAsRowAbove(const UUID& wave) {
    view().pushUndo();
    controller().setAudioWaveLane(wave, std::nullopt);
}

void LaneRowActions::removeWave(const UUID& wave) {
    view().pushUndo();
    std::vector<AudioWave> waves = controller().levelsState().audioWaves;
    std::erase_if(waves, [&](const AudioWave& entry) { return entry.id == wave; });
    controller().setAudioWaves(std::move(waves));
}

}  // namespace tickwell
