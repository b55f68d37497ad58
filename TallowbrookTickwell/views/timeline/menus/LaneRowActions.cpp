#include "views/timeline/menus/LaneRowActions.hpp"

#include <QPointer>
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "faders/FaderRecording.hpp"
#include "views/timeline/RowClipboard.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineUndo.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/menus/RowConfirmations.hpp"

namespace tickwell {

namespace {

const AudioWave* waveWithID(const std::vector<AudioWave>& waves, const UUID& id) {
    const auto found = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& wave) { return wave.id == id; });
    return found == waves.end() ? nullptr : &*found;
}

}  // namespace

LaneRowActions::LaneRowActions(TimelineContext& context) : context_(context) {}

void LaneRowActions::deleteRows(const FaderTrack& track) {
    TimelineUndo::laneMenuDeleteRows(context_.controller, context_.state, track);
    context_.stateChanged();
}

void LaneRowActions::addAudioFileHere(const FaderTrack& track) {
    context_.controller.addAudioFile(track, context_.state.editCursor, context_.engineTime().value_or(context_.state.viewStart));
}

void LaneRowActions::takeFromConsole(bool multi, const FaderTrack& track) {
    TimelineUndo::pushUndo(context_.controller);
    const std::vector<FaderTrack> lanes = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    const TimelineViewState& state = context_.state;
    const double at = context_.engineTime().value_or(state.editCursor.value_or(state.viewStart));
    const int fps = context_.fps();
    context_.controller.readConsoleValues(true, lanes, {}, [controller = QPointer<Controller>(&context_.controller), lanes, at, fps] {
        if (controller) controller->addPointsFromConsole(lanes, at, fps);
    });
}

void LaneRowActions::copyRowAutomation(const FaderTrack& track) {
    if (std::optional<Clip> clip = RowClipboard::copyRow(context_.controller.automationState().faderPoints, track, context_.fps())) {
        context_.state.clip = std::move(clip);
        context_.stateChanged();
    }
}

void LaneRowActions::pasteRowAutomation(bool multi, const FaderTrack& track) {
    const std::vector<FaderTrack> targets = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    if (!context_.hooks.paste) return;
    for (const FaderTrack& target : targets) context_.hooks.paste(target);
}

void LaneRowActions::toggleMuteRow(const FaderTrack& track, bool shown) {
    if (shown && !RowConfirmations::confirmMuteRowRemoval(context_.controller, track)) return;
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setMuteRow(track, !shown);
}

void LaneRowActions::togglePanRow(const FaderTrack& pan, bool shown) {
    if (shown) {
        removeSendRow(pan);
        return;
    }
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setSendRow(pan, true);
}

void LaneRowActions::removeSendRow(const FaderTrack& track) {
    if (!RowConfirmations::confirmSendRowRemoval(context_.controller, track)) return;
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setSendRow(track, false);
    context_.state.selectedLanes.erase(track);
    context_.stateChanged();
}

void LaneRowActions::hideChannels(const std::vector<FaderTrack>& channels) {
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.hideTracks(channels);
    for (const FaderTrack& channel : channels) context_.state.selectedLanes.erase(channel);
    context_.stateChanged();
}

void LaneRowActions::editWaveStart(const UUID& wave) {
    const AudioWave* found = waveWithID(context_.controller.levelsState().audioWaves, wave);
    if (!found) return;
    TimelineViewState& state = context_.state;
    state.waveEdit = wave;
    state.waveStartText = FaderRecording::adding(Timecode{}, std::max(found->take.start, 0.0), context_.fps()).text(false);
    context_.stateChanged();
}

void LaneRowActions::moveWaveStartToCursor(const UUID& wave) {
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setAudioWaveStart(wave, context_.cursorTime());
}

void LaneRowActions::showWaveAsRowAbove(const UUID& wave) {
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setAudioWaveLane(wave, std::nullopt);
}

void LaneRowActions::removeWave(const UUID& wave) {
    TimelineUndo::pushUndo(context_.controller);
    std::vector<AudioWave> waves = context_.controller.levelsState().audioWaves;
    std::erase_if(waves, [&](const AudioWave& entry) { return entry.id == wave; });
    context_.controller.setAudioWaves(std::move(waves));
}

}  // namespace tickwell
