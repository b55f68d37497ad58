/*
 * Runs the choices of the lane row menu against the model, asking first where a row with
 * automation is about to be hidden. A confirmation comes before the undo snapshot and the snapshot
 * before the change, so a refusal leaves no trace. Rows that disappear are also taken out of the
 * lane selection, which is edited in the view state and then reported with `touched`. Actions
 * given `multi` work on the selected lanes in order, or else on the clicked track alone.
 */
#include "views/timeline/menus/LaneRowActions.hpp"

#include <algorithm>

#include "faders/FaderRecording.hpp"
#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/menus/RowConfirmations.hpp"

namespace tickwell {

namespace {

// The pointer leads into the given list, so it holds only until that list is changed or replaced.
// Null when no file has the id.
const AudioWave* waveWithID(const std::vector<AudioWave>& waves, const UUID& id) {
    const auto found = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& wave) { return wave.id == id; });
    return found == waves.end() ? nullptr : &*found;
}

}  // namespace

LaneRowActions::LaneRowActions(TimelineContext& context) : context_(context) {}

TimelineModel& LaneRowActions::model() const { return context_.model; }

void LaneRowActions::deleteRows(const FaderTrack& track) { model().laneMenuDeleteRows(track); }

void LaneRowActions::addAudioFileHere(const FaderTrack& track) {
    const TimelineViewState& state = model().state();
    // The edit cursor goes along as an optional of its own; the last argument is the engine time,
    // or the view's start when the engine has none.
    model().addAudioFile(track, state.cursor.editCursor, model().engineSeconds().value_or(state.window.viewStart));
}

void LaneRowActions::takeFromConsole(bool multi, const FaderTrack& track) {
    model().pushUndo();
    const std::vector<FaderTrack> lanes = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    const TimelineViewState& state = model().state();
    // With no engine time and the edit cursor at 12.5 s the point goes to 12.5; without a cursor
    // too, it goes to the left edge of the view.
    const double at = model().engineSeconds().value_or(state.cursor.editCursor.value_or(state.window.viewStart));
    model().takeFromConsole(lanes, at);
}

void LaneRowActions::copyRowAutomation(const FaderTrack& track) { model().copyRowAutomation(track); }

void LaneRowActions::pasteRowAutomation(bool multi, const FaderTrack& track) {
    // The targets are gathered into a list of their own before the first paste, so the loop does
    // not depend on the selection while the show changes.
    const std::vector<FaderTrack> targets = multi ? context_.selectedLanesInOrder() : std::vector<FaderTrack>{track};
    for (const FaderTrack& target : targets) context_.lanes->paste(target);
}

// `shown` is the state before the click, so the new state is its opposite. Only hiding asks;
// showing a row goes straight to the snapshot.
void LaneRowActions::toggleMuteRow(const FaderTrack& track, bool shown) {
    if (shown && !RowConfirmations::confirmMuteRowRemoval(model(), track)) return;
    model().pushUndo();
    model().setMuteRow(track, !shown);
}

void LaneRowActions::togglePanRow(const FaderTrack& pan, bool shown) {
    if (shown) {
        // Pan rows are kept among the shown sends, so hiding one takes the same path as a send,
        // including the question and the snapshot.
        removeSendRow(pan);
        return;
    }
    model().pushUndo();
    model().setSendRow(pan, true);
}

void LaneRowActions::removeSendRow(const FaderTrack& track) {
    if (!RowConfirmations::confirmSendRowRemoval(model(), track)) return;
    model().pushUndo();
    model().setSendRow(track, false);
    // A hidden row left in the selection would still count as a selected lane and be acted on by
    // the next multi-row choice.
    model().state().selection.selectedLanes.erase(track);
    model().touched(TimelineViewModel::Change::selection);
}

// Needs `channels` to be a list apart from the selection, since the loop erases from the selection
// while reading it. The menu passes a copy.
void LaneRowActions::hideChannels(const std::vector<FaderTrack>& channels) {
    model().pushUndo();
    model().hideTracks(channels);
    for (const FaderTrack& channel : channels) model().state().selection.selectedLanes.erase(channel);
    model().touched(TimelineViewModel::Change::selection);
}

// Only opens the field by filling the view state, so no snapshot is taken. A file that has gone
// since the menu opened is ignored.
void LaneRowActions::editWaveStart(const UUID& wave) {
    const AudioWave* found = waveWithID(model().levels().audioWaves, wave);
    if (!found) return;
    TimelineViewState& state = model().state();
    state.waves.edit = wave;
    // The field shows the start as a timecode counted from zero. A negative start, such as -1.5 s,
    // is shown as zero; the stored start is not touched.
    state.waves.startText =
        FaderRecording::adding(Timecode{}, std::max(found->take.start, 0.0), model().fps()).text(false);
    model().touched(TimelineViewModel::Change::waves);
}

void LaneRowActions::moveWaveStartToCursor(const UUID& wave) {
    model().pushUndo();
    model().setAudioWaveStart(wave, model().cursorTime());
}

void LaneRowActions::showWaveAsRowAbove(const UUID& wave) {
    model().pushUndo();
    // No lane means the file is drawn in a row of its own.
    model().setAudioWaveLane(wave, std::nullopt);
}

void LaneRowActions::removeWave(const UUID& wave) {
    model().pushUndo();
    std::vector<AudioWave> waves = model().levels().audioWaves;
    // An id that is not in the list erases nothing, and the same list is stored again.
    std::erase_if(waves, [&](const AudioWave& entry) { return entry.id == wave; });
    model().setAudioWaves(std::move(waves));
}

}  // namespace tickwell
