/*
 * Stands between the timeline's views and the controller. Show data is read from the controller at
 * each call and edits are forwarded to its fader automation or its waves and levels, so no copy of
 * the show is kept here. Window, cursor, tools, selection and drag live in the view state; methods
 * that change them call touched() afterwards with the kinds of change, which is how the views
 * learn of it. Times are converted with the frame rate that fps() gives at that moment.
 */
#include "views/timeline/TimelineModel.hpp"

#include <QPointer>
#include <QScrollArea>  // the auto-scroller's view, destroyed with it here
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/MuteTimeline.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/timeline/AutoScroller.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/RowClipboard.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineUndo.hpp"

namespace tickwell {

// showGeneration_ starts at the controller's present value, so that sceneTableChanged() acts only
// on a show loaded after the model was made.
TimelineModel::TimelineModel(Controller& controller)
    : TimelineViewModel(controller.viewSettings()),
      c_(controller),
      scroller_(std::make_unique<AutoScroller>(*this)),
      showGeneration_(controller.scenes().sceneTableState().showGeneration) {
    // Signal to signal: the controller's changes are passed on with their groups, and views need
    // to connect only to the model.
    connect(&c_, &Controller::changed, this, &TimelineModel::showChanged);
}

// Defined here because the unique_ptr needs the complete AutoScroller to delete it.
TimelineModel::~TimelineModel() = default;

const AutomationState& TimelineModel::automation() const { return c_.automationState(); }

const LevelsState& TimelineModel::levels() const { return c_.levelsState(); }

const InputState& TimelineModel::inputs() const { return c_.inputState(); }

const ConsoleValuesState& TimelineModel::consoleValues() const { return c_.consoleValuesState(); }

const FaderEngineState& TimelineModel::faderEngine() const { return c_.faderEngineState(); }

const LiveClock& TimelineModel::liveClock() const { return c_.liveClock(); }

std::string TimelineModel::trackLabel(const FaderTrack& track) const { return c_.faderAutomation().trackLabel(track); }

std::string TimelineModel::auxLabel(std::int64_t aux) const { return c_.faderAutomation().auxLabel(aux); }

std::vector<FaderTrack> TimelineModel::sendTargets() const { return c_.faderAutomation().sendTargets(); }

std::vector<SceneRecallTime> TimelineModel::sceneRecallTimes() const { return c_.faderAutomation().sceneFirings(); }

const TimelineState& TimelineModel::timelineState() const { return c_.timelineState(); }

std::int64_t TimelineModel::timelineRev() const { return c_.timelineRev(); }

bool TimelineModel::canUndo() const { return !c_.timelineState().timelineUndo.empty(); }

std::optional<std::string> TimelineModel::audioImportStatus() const { return c_.wavesAndLevels().audioImportStatus(); }

Prompts& TimelineModel::prompts() { return c_.prompts(); }

FaderChoiceList* TimelineModel::lanePicker(std::function<void(const FaderTrack&)> choose) {
    // lanes() builds a new vector at each call, so one is kept here: begin and end below must come
    // from the same vector.
    const std::vector<FaderTrack> shown = lanes();
    const std::vector<FaderTrack>& hidden = automation().faderSetup.hidden;
    return new FaderChoiceList(c_.faderAutomation(), std::nullopt, true, {shown.begin(), shown.end()},
                               {hidden.begin(), hidden.end()}, std::move(choose));
}

CommitField* TimelineModel::commitField(std::string key, CommitField::Read value, CommitField::Commit commit,
                                        CommitField::Options options) {
    return new CommitField(c_.rowCommits(), c_.prompts(), std::move(key), std::move(value), std::move(commit), std::move(options));
}

void TimelineModel::hideTracks(const std::vector<FaderTrack>& channels) { c_.faderAutomation().hideTracks(channels); }

void TimelineModel::unhideTracks(const std::vector<FaderTrack>& tracks) { c_.faderAutomation().unhideTracks(tracks); }

void TimelineModel::setRead(const std::vector<FaderTrack>& tracks, bool on) { c_.faderAutomation().setRead(tracks, on); }

void TimelineModel::setWrite(const std::vector<FaderTrack>& tracks, bool on) { c_.faderAutomation().setWrite(tracks, on); }

void TimelineModel::setWriteAll(bool on, const std::vector<FaderTrack>& rows) { c_.faderAutomation().setWriteAll(on, rows); }

void TimelineModel::returnToLine(const std::vector<FaderTrack>& tracks) { c_.faderAutomation().returnToLine(tracks); }

void TimelineModel::toggleRowOpen(const FaderTrack& track) { c_.faderAutomation().toggleRowOpen(track); }

void TimelineModel::setMuteRow(const FaderTrack& track, bool shown) { c_.faderAutomation().setMuteRow(track, shown); }

void TimelineModel::setSendRow(const FaderTrack& track, bool shown) { c_.faderAutomation().setSendRow(track, shown); }

void TimelineModel::addFaderRow(const FaderTrack& track) { c_.faderAutomation().addFaderRow(track); }

void TimelineModel::removeRows(const std::vector<FaderTrack>& tracks) { c_.faderAutomation().removeRows(tracks); }

void TimelineModel::toggleFaderPause() {
    // The key is flipped before the update, so that the update works with the new setting.
    c_.faderAutomation().setFaderPauseKey(!c_.faderAutomation().faderPauseKey());
    c_.faderAutomation().updateFaderPause();
}

void TimelineModel::takeFromConsole(const std::vector<FaderTrack>& lanes, double at) {
    // The values are read first and the points added in the callback, which may come later. It
    // holds its own copies of the lanes, the time and the frame rate, so the points land where
    // they were asked for even if the playhead or rate has changed since. The QPointer turns null
    // when the controller is destroyed, and the callback then does nothing.
    c_.faderAutomation().readConsoleValues(true, lanes, {}, [controller = QPointer<Controller>(&c_), lanes, at, fps = fps()] {
        if (controller) controller->faderAutomation().addPointsFromConsole(lanes, at, fps);
    });
}

void TimelineModel::setFaderSetup(FaderSetup setup) { c_.faderAutomation().setFaderSetup(std::move(setup)); }

// Takes the complete new list, not a change to it. The replan must come after the list is set, so
// that it works from the new points.
void TimelineModel::replacePoints(std::vector<FaderPoint> points) {
    c_.faderAutomation().setFaderPoints(std::move(points));
    c_.faderAutomation().replanFaders();
}

void TimelineModel::replaceMuteCues(std::vector<MuteCue> cues) {
    c_.faderAutomation().setMuteCues(std::move(cues));
    c_.faderAutomation().replanFaders();
}

void TimelineModel::holdFaderEditing() { c_.faderAutomation().holdFaderEditing(); }

void TimelineModel::unmute(const FaderTrack& track, double from, std::optional<double> to) {
    // Derives a whole new cue list from the present one, with the mute off for this track from
    // `from` to `to`, and then replaces and replans as replaceMuteCues() does.
    c_.faderAutomation().setMuteCues(MuteTimeline::set(c_.automationState().muteCues, track, from, to, false, fps()));
    c_.faderAutomation().replanFaders();
}

UUID TimelineModel::addMarker(const Timecode& at) { return c_.faderAutomation().addMarker(at); }

void TimelineModel::deleteMarker(const UUID& id) { c_.faderAutomation().deleteMarker(id); }

void TimelineModel::setInputTakes(std::vector<LevelTake> takes) { c_.wavesAndLevels().setInputTakes(std::move(takes)); }

void TimelineModel::setLevelTakes(std::vector<LevelTake> takes) { c_.wavesAndLevels().setLevelTakes(std::move(takes)); }

void TimelineModel::setLevelRecording(bool on) { c_.wavesAndLevels().setLevelRecording(on); }

void TimelineModel::setInputRecording(bool on) { c_.wavesAndLevels().setInputRecording(on); }

void TimelineModel::setInputDevice(std::string uid) { c_.wavesAndLevels().setInputDeviceUID(std::move(uid)); }

void TimelineModel::setInputFirstChannel(int channel) { c_.wavesAndLevels().setInputFirstChannel(channel); }

void TimelineModel::addAudioFile(std::optional<FaderTrack> lane, std::optional<double> at, double playhead) {
    c_.wavesAndLevels().addAudioFile(std::move(lane), at, playhead);
}

void TimelineModel::addAudioFiles(const std::vector<FaderTrack>& selected, std::optional<double> at, double playhead) {
    c_.wavesAndLevels().addAudioFiles(selected, at, playhead);
}

void TimelineModel::enqueueAudioFiles(const std::vector<AudioFileChoice>& files, std::optional<double> at,
                                      double playhead) {
    c_.wavesAndLevels().enqueueAudioFiles(files, at, playhead);
}

void TimelineModel::cancelAudioImports() { c_.wavesAndLevels().cancelAudioImports(); }

void TimelineModel::setAudioNotice(std::optional<std::string> notice) { c_.wavesAndLevels().setAudioNotice(std::move(notice)); }

void TimelineModel::setAudioSummary(std::optional<std::string> summary) { c_.wavesAndLevels().setAudioSummary(std::move(summary)); }

void TimelineModel::setAudioWaves(std::vector<AudioWave> waves) { c_.wavesAndLevels().setAudioWaves(std::move(waves)); }

void TimelineModel::setAudioWaveStart(const UUID& id, double seconds) { c_.wavesAndLevels().setAudioWaveStart(id, seconds); }

void TimelineModel::setAudioWaveLane(const UUID& id, std::optional<FaderTrack> lane) {
    c_.wavesAndLevels().setAudioWaveLane(id, std::move(lane));
}

void TimelineModel::moveAudioFilesTo(double firstStart) { c_.wavesAndLevels().shiftAudioWaves(firstStart); }

// Worked out at each call from the live clock, so it can change between two calls. Methods that
// need one rate throughout, such as addMarkerAndRename(), keep it in a local.
int TimelineModel::fps() const { return TimeWindow::fps(c_.liveClock().snapshot().rate, c_.automationState().faderSetup); }

// Uses the timeline's rate, not the playhead's own, so that the result is comparable with the
// other times on the timeline.
std::optional<double> TimelineModel::engineSeconds() const {
    return TimeWindow::engineSeconds(c_.liveClock().snapshot(), fps());
}

std::vector<FaderTrack> TimelineModel::lanes() const { return LaneLayout::lanes(c_.automationState()); }

std::vector<LaneBand> TimelineModel::layout() const { return LaneLayout::layout(c_.automationState(), settings()); }

double TimelineModel::cursorTime() const { return TimeWindow::cursorTime(state().window, state().cursor, engineSeconds()); }

std::optional<double> TimelineModel::zoomAnchor() const {
    return TimeWindow::zoomAnchor(state().window, state().cursor, engineSeconds());
}

void TimelineModel::fitToContent() {
    // Only fader points and console level takes count as content; audio waves and input takes do
    // not widen the window.
    TimeWindow::fitToContent(state().window, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    touched(Change::window);
}

void TimelineModel::zoom(double factor, std::optional<double> anchor) {
    TimeWindow::zoom(state().window, factor, anchor);
    touched(Change::window);
}

void TimelineModel::setEditCursor(double t) {
    TimeWindow::setEditCursor(state().cursor, t, fps());
    touched(Change::cursor);
}

// Switching on brings the engine's time into view, or the edit cursor when the engine has none;
// with neither, the window stays. Switching off leaves the window alone.
void TimelineModel::setFollow(bool follow) {
    TimelineViewState& s = state();
    if (follow == s.tools.follow) return;
    s.tools.follow = follow;
    if (follow) {
        const std::optional<double> engine = engineSeconds();
        const std::optional<double> t = engine ? engine : s.cursor.editCursor;
        // Puts the time a tenth of the span from the left edge, leaving most of the window for
        // what comes next: at 100 s with a span of 60 s, the window starts at 94 s.
        if (t) s.window.viewStart = *t - 0.1 * s.window.span;
    }
    touched(Change::tools | Change::window);
}

void TimelineModel::setDrawMode(bool on) {
    TimelineViewState& s = state();
    if (on == s.tools.drawMode) return;
    s.tools.drawMode = on;
    // The readout and the dot belong to the mode being left, so they go whether drawing is
    // switched on or off.
    s.hover.readout.reset();
    s.hover.dot.reset();
    // Draw and free mode exclude each other. Switching one on ends the other, but switching one
    // off does not bring the other back.
    if (on) s.tools.freeMode = false;
    touched(Change::tools | Change::hover);
}

void TimelineModel::setFreeMode(bool on) {
    TimelineViewState& s = state();
    if (on == s.tools.freeMode) return;
    s.tools.freeMode = on;
    s.hover.readout.reset();
    s.hover.dot.reset();
    if (on) {
        s.tools.drawMode = false;
        // Free mode starts without selected points; leaving it does not touch the selection.
        s.selection.selectedDots.clear();
    }
    touched(Change::tools | Change::hover | Change::selection);
}

void TimelineModel::pushUndo() { c_.faderAutomation().pushTimelineUndo(); }

void TimelineModel::undo() {
    // Selected points may no longer exist in the restored state, so the selection goes, but only
    // when something was undone.
    if (c_.faderAutomation().undoTimeline()) state().selection.selectedDots.clear();
    touched(Change::selection);
}

void TimelineModel::deleteSelectedPoints() {
    TimelineUndo::deleteSelectedPoints(*this);
    touched(Change::selection);
}

void TimelineModel::laneMenuDeleteRows(const FaderTrack& clicked) {
    TimelineUndo::laneMenuDeleteRows(*this, clicked);
    touched(Change::selection);
}

void TimelineModel::copyRowAutomation(const FaderTrack& track) {
    std::optional<Clip> clip = RowClipboard::copyRow(c_.automationState().faderPoints, track, fps());
    // A row that yields no clip leaves the earlier clip in place.
    if (clip) state().cursor.clip = std::move(clip);
}

// Shows a lane in the way its track needs: a send gets its send row, a hidden track is unhidden,
// and any other track gets a fader row. The lane then becomes the whole selection.
void TimelineModel::addLane(const FaderTrack& track) {
    if (!track.isSend()) {
        const std::vector<FaderTrack>& hidden = c_.automationState().faderSetup.hidden;
        if (std::find(hidden.begin(), hidden.end(), track) != hidden.end()) {
            c_.faderAutomation().unhideTracks({track});
        } else {
            c_.faderAutomation().addFaderRow(track);
        }
    } else {
        c_.faderAutomation().setSendRow(track, true);
    }
    TimelineViewState& s = state();
    s.selection.selectedLanes = {track};
    // Anchor and cursor move along with the selection, so that neither stays on a lane selected
    // before.
    s.selection.laneAnchor = track;
    s.selection.laneCursor = track;
    touched(Change::selection);
}

// Chooses the time in this order: the running engine, the edit cursor, the engine when not
// running, the middle of the window. An edit cursor therefore wins over a stopped engine but not
// over a running one.
void TimelineModel::addMarkerAndRename() {
    TimelineViewState& s = state();
    const int rate = fps();
    const std::optional<double> engine = engineSeconds();
    const bool running = c_.liveClock().snapshot().state == LockState::running;
    double t = s.window.viewStart + s.window.span / 2;
    if (running && engine) {
        t = *engine;
    } else if (s.cursor.editCursor) {
        t = *s.cursor.editCursor;
    } else if (engine) {
        t = *engine;
    }
    // Turns the seconds into a time code by adding them to zero. Negative times are raised to 0
    // first.
    const Timecode tc = FaderRecording::adding(Timecode{}, std::max(t, 0.0), rate);
    // Converted back from the time code, so that the test below uses the place where the marker
    // really lands, not the unrounded time.
    const double time = TimeWindow::seconds(tc, rate);
    if (time < s.window.viewStart || time > s.window.viewStart + s.window.span) {
        // The window moves only when the marker lies outside it: for a marker at 100 s and a span
        // of 60 s it becomes 94 s to 154 s. Following is switched off because the window is now
        // placed for the marker, not for the engine's time.
        s.window.viewStart = time - 0.1 * s.window.span;
        s.tools.follow = false;
    }
    const UUID id = c_.faderAutomation().addMarker(tc);
    s.markers.renaming = id;
    s.markers.renameText.clear();
    // addMarker() returns just the id, so the name to start the renaming with is looked up in the
    // stored markers; it stays empty if none has the id.
    for (const TimeMarker& marker : c_.automationState().faderSetup.markers) {
        if (marker.id == id) s.markers.renameText = marker.name;
    }
    touched(Change::window | Change::tools | Change::markers);
}

// Ends a drag of whatever kind: the kind is cleared before scrolling and fader editing are
// stopped, so neither call finds a drag still in progress in the state.
void TimelineModel::finishDrag() {
    TimelineViewState& s = state();
    s.drag.kind.reset();
    // In draw mode the readout outlives the drag; setDrawMode() clears it when the mode changes.
    if (!s.tools.drawMode) s.hover.readout.reset();
    stopAutoScroll();
    c_.faderAutomation().endFaderEditing();
    touched(Change::drag | Change::hover);
}

void TimelineModel::startAutoScroll(const std::vector<LaneBand>& lay) { scroller_->start(lay); }

void TimelineModel::stopAutoScroll() { scroller_->stop(); }

void TimelineModel::appeared() {
    TimelineViewState& s = state();
    // The flag is in the view state and is set even when there is nothing to fit, so the window is
    // placed once and a later appearance keeps the one the engineer left.
    if (!s.window.fitted) {
        s.window.fitted = true;
        if (!c_.automationState().faderPoints.empty()) {
            TimeWindow::fitToContent(s.window, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
        } else if (const std::optional<double> engine = engineSeconds()) {
            // Without fader points the span is kept and the window starts 5 s before the engine's
            // time: at 100 s it starts at 95 s. Without an engine time either, it stays as it is.
            s.window.viewStart = *engine - 5;
        }
    }
    // Runs at every appearance, not just the first, since tracks may have gained automation in the
    // meantime.
    c_.faderAutomation().addRowsForAutomatedTracks();
    touched(Change::window);
}

void TimelineModel::sceneTableChanged() {
    // Other scene table changes keep the generation and end here, so editing scenes does not move
    // the window or clear the selection.
    if (c_.scenes().sceneTableState().showGeneration == showGeneration_) return;
    // Stored before the work below, so that a further call for the same show returns at once.
    showGeneration_ = c_.scenes().sceneTableState().showGeneration;
    TimelineViewState& s = state();
    TimeWindow::fitToContent(s.window, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    c_.faderAutomation().addRowsForAutomatedTracks();
    // The selected points and lanes belong to the show before this one, so they are dropped.
    s.selection.selectedDots.clear();
    s.selection.selectedLanes.clear();
    touched(Change::window | Change::selection);
}

}  // namespace tickwell
