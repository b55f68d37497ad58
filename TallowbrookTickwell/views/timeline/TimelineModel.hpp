#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controller/AudioFileChoice.hpp"
#include "app/controller/AutomationState.hpp"
#include "app/controller/ConsoleValuesState.hpp"
#include "app/controller/FaderEngineState.hpp"
#include "app/controller/InputState.hpp"
#include "app/controller/LevelsState.hpp"
#include "app/controller/SceneRecallTime.hpp"
#include "app/controller/StateGroup.hpp"
#include "app/controller/TimelineState.hpp"
#include "faders/FaderTrack.hpp"
#include "views/common/CommitField.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewModel.hpp"

namespace tickwell {

class AutoScroller;
class Controller;
class FaderChoiceList;
class LiveClock;
class Prompts;

// The fader timeline's model as its pieces see it: the shared view (`TimelineViewModel`), what
// the pieces read of the show, what is derived from both (fps, lanes, layout) and the commands
// the pieces call, each forwarded to the area that owns it. Made by the timeline's frame and
// handed to each piece that needs the show; a piece that needs only the view gets the view
// model. Main thread.
class TimelineModel : public TimelineViewModel {
    Q_OBJECT

public:
    explicit TimelineModel(Controller& controller);
    ~TimelineModel() override;

    // What the pieces read of the show; `showChanged` says which of it changed.
    const AutomationState& automation() const;
    const LevelsState& levels() const;
    const InputState& inputs() const;
    const ConsoleValuesState& consoleValues() const;
    const FaderEngineState& faderEngine() const;
    const LiveClock& liveClock() const;
    std::string trackLabel(const FaderTrack& track) const;
    std::string auxLabel(std::int64_t aux) const;
    std::vector<FaderTrack> sendTargets() const;
    std::vector<SceneRecallTime> sceneRecallTimes() const;
    // The undo stack and the moves being recorded; its revision counts every stored edit.
    const TimelineState& timelineState() const;
    std::int64_t timelineRev() const;
    bool canUndo() const;
    std::optional<std::string> audioImportStatus() const;
    Prompts& prompts();

    // The shared widgets that work on the show: a list of faders to choose a lane from (the
    // lanes shown left out, hidden channels tagged) and a field that commits with the others.
    FaderChoiceList* lanePicker(std::function<void(const FaderTrack&)> choose);
    CommitField* commitField(std::string key, CommitField::Read value, CommitField::Commit commit,
                             CommitField::Options options);

    // Derived at each use, never kept.
    int fps() const;
    std::optional<double> engineSeconds() const;
    std::vector<FaderTrack> lanes() const;
    std::vector<LaneBand> layout() const;
    double cursorTime() const;
    std::optional<double> zoomAnchor() const;

    // The window.
    void fitToContent();
    void zoom(double factor, std::optional<double> anchor);
    void setEditCursor(double t);
    // The tools and following, with their reactions.
    void setFollow(bool follow);
    void setDrawMode(bool on);
    void setFreeMode(bool on);

    // The rows and their buttons.
    void hideTracks(const std::vector<FaderTrack>& channels);
    void unhideTracks(const std::vector<FaderTrack>& tracks);
    void setRead(const std::vector<FaderTrack>& tracks, bool on);
    void setWrite(const std::vector<FaderTrack>& tracks, bool on);
    void setWriteAll(bool on, const std::vector<FaderTrack>& rows);
    void returnToLine(const std::vector<FaderTrack>& tracks);
    void toggleRowOpen(const FaderTrack& track);
    void setMuteRow(const FaderTrack& track, bool shown);
    void setSendRow(const FaderTrack& track, bool shown);
    void addFaderRow(const FaderTrack& track);
    void removeRows(const std::vector<FaderTrack>& tracks);
    // The P key: fader moves paused or going on.
    void toggleFaderPause();
    // Points at `at` from the values the console reads for `lanes`, once they are read.
    void takeFromConsole(const std::vector<FaderTrack>& lanes, double at);

    // The automation: each store saves and replans where the fader area's setter does.
    void setFaderSetup(FaderSetup setup);
    // Points changed by an edit, then the fader moves planned again.
    void replacePoints(std::vector<FaderPoint> points);
    void replaceMuteCues(std::vector<MuteCue> cues);
    // Each event of a lanes drag stamps the editing hold; plans wait for its end.
    void holdFaderEditing();
    // The strip unmuted from `from` (to the end without `to`), then the moves planned again.
    void unmute(const FaderTrack& track, double from, std::optional<double> to);
    UUID addMarker(const Timecode& at);
    void deleteMarker(const UUID& id);

    // Level shapes, audio files and the recorders.
    void setInputTakes(std::vector<LevelTake> takes);
    void setLevelTakes(std::vector<LevelTake> takes);
    void setLevelRecording(bool on);
    void setInputRecording(bool on);
    void setInputDevice(std::string uid);
    void setInputFirstChannel(int channel);
    void addAudioFile(std::optional<FaderTrack> lane, std::optional<double> at, double playhead);
    void addAudioFiles(const std::vector<FaderTrack>& selected, std::optional<double> at, double playhead);
    void enqueueAudioFiles(const std::vector<AudioFileChoice>& files, std::optional<double> at, double playhead);
    void cancelAudioImports();
    void setAudioNotice(std::optional<std::string> notice);
    void setAudioSummary(std::optional<std::string> summary);
    void setAudioWaves(std::vector<AudioWave> waves);
    void setAudioWaveStart(const UUID& id, double seconds);
    void setAudioWaveLane(const UUID& id, std::optional<FaderTrack> lane);
    // Every audio file moves by one distance, the earliest to `firstStart`.
    void moveAudioFilesTo(double firstStart);

    // Undo and deletions. Every edit records an undo step first; undo puts the newest back (R, W
    // and the recording mode stay) and clears the point selection.
    void pushUndo();
    void undo();
    void deleteSelectedPoints();
    void laneMenuDeleteRows(const FaderTrack& clicked);
    // The row clipboard.
    void copyRowAutomation(const FaderTrack& track);
    // A lane for `track` from the add-fader pickers; no undo step.
    void addLane(const FaderTrack& track);
    // A marker at the play position, its name field opened.
    void addMarkerAndRename();

    // The end of a lanes-area drag, and the auto-scroll of selecting and painting drags.
    void finishDrag();
    void startAutoScroll(const std::vector<LaneBand>& lay);
    void stopAutoScroll();
    AutoScroller& autoScroller() { return *scroller_; }

    // The timeline came into view: the first showing fits the window to the content (or puts the
    // play position near its left edge) and the automated tracks get their rows.
    void appeared();
    // The scene table changed: another show fits the window to its content and clears the
    // selections.
    void sceneTableChanged();

Q_SIGNALS:
    // The show changed: the Controller's groups that changed in this event-loop turn.
    void showChanged(tickwell::StateGroups groups);

private:
    Controller& c_;
    std::unique_ptr<AutoScroller> scroller_;
    std::int64_t showGeneration_;
};

}  // namespace tickwell
