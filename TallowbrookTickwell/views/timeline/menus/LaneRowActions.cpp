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

void LaneRowActions::deleteRows(const FaderTrack& track) { context_.view.laneMenuDeleteRows(track); }

void LaneRowActions::addAudioFileHere(const FaderTrack& track) {
    const TimelineViewState& state = context_.view.state();
    context_.view.controller().addAudioFile(track, state.editCursor, context_.view.engineSeconds().value_or(state.viewStart));
}

void LaneRowActions::takeFromConsole(bool multi, const FaderTrack& track) {
    context_.view.pushUndo();
    const std::vector<FaderTrack> lanes = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    const TimelineViewState& state = context_.view.state();
    const double at = context_.view.engineSeconds().value_or(state.editCursor.value_or(state.viewStart));
    const int fps = context_.view.fps();
    Controller& c = context_.view.controller();
    c.readConsoleValues(true, lanes, {}, [controller = QPointer<Controller>(&c), lanes, at, fps] {
        if (controller) controller->addPointsFromConsole(lanes, at, fps);
    });
}

void LaneRowActions::copyRowAutomation(const FaderTrack& track) { context_.view.copyRowAutomation(track); }

void LaneRowActions::pasteRowAutomation(bool multi, const FaderTrack& track) {
    const std::vector<FaderTrack> targets = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    if (!context_.hooks.paste) return;
    for (const FaderTrack& target : targets) context_.hooks.paste(target);
}

void LaneRowActions::toggleMuteRow(const FaderTrack& track, bool shown) {
    if (shown && !RowConfirmations::confirmMuteRowRemoval(context_.view.controller(), track)) return;
    context_.view.pushUndo();
    context_.view.controller().setMuteRow(track, !shown);
}

void LaneRowActions::togglePanRow(const FaderTrack& pan, bool shown) {
    if (shown) {
        removeSendRow(pan);
        return;
    }
    context_.view.pushUndo();
    context_.view.controller().setSendRow(pan, true);
}

void LaneRowActions::removeSendRow(const FaderTrack& track) {
    if (!RowConfirmations::confirmSendRowRemoval(context_.view.controller(), track)) return;
    context_.view.pushUndo();
    context_.view.controller().setSendRow(track, false);
    context_.view.state().selectedLanes.erase(track);
    context_.view.touched(FaderTimelineView::Change::selection);
}

void LaneRowActions::hideChannels(const std::vector<FaderTrack>& channels) {
    context_.view.pushUndo();
    context_.view.controller().hideTracks(channels);
    for (const FaderTrack& channel : channels) context_.view.state().selectedLanes.erase(channel);
    context_.view.touched(FaderTimelineView::Change::selection);
}

void LaneRowActions::editWaveStart(const UUID& wave) {
    const AudioWave* found = waveWithID(context_.view.controller().levelsState().audioWaves, wave);
    if (!found) return;
    TimelineViewState& state = context_.view.state();
    state.waveEdit = wave;
    state.waveStartText =
        FaderRecording::adding(Timecode{}, std::max(found->take.start, 0.0), context_.view.fps()).text(false);
    context_.view.touched(FaderTimelineView::Change::waves);
}

void LaneRowActions::moveWaveStartToCursor(const UUID& wave) {
    context_.view.pushUndo();
    context_.view.controller().setAudioWaveStart(wave, context_.view.cursorTime());
}

void LaneRowActions::showWaveAsRowAbove(const UUID& wave) {
    context_.view.pushUndo();
    context_.view.controller().setAudioWaveLane(wave, std::nullopt);
}

void LaneRowActions::removeWave(const UUID& wave) {
    context_.view.pushUndo();
    std::vector<AudioWave> waves = context_.view.controller().levelsState().audioWaves;
    std::erase_if(waves, [&](const AudioWave& entry) { return entry.id == wave; });
    context_.view.controller().setAudioWaves(std::move(waves));
}

}  // namespace tickwell
