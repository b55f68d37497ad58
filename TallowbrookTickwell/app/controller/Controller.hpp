#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "app/controller/ConsoleValuesState.hpp"
#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/FaderEngineState.hpp"
#include "app/controller/InputsOutputs.hpp"
#include "app/controller/PreferenceState.hpp"
#include "app/controller/RowCommits.hpp"
#include "app/controller/SceneRecallTime.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/StateGroup.hpp"
#include "app/controller/TimelineState.hpp"
#include "app/controller/WavesAndLevels.hpp"
#include "audio/AudioInput.hpp"
#include "audio/LiveClock.hpp"
#include "audio/LiveStats.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "console/ConsoleReader.hpp"
#include "console/LV1Link.hpp"
#include "faders/FaderLink.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderRecMove.hpp"
#include "platform/CoalescedChanges.hpp"
#include "platform/SerialWriter.hpp"
#include "platform/WriteOutcomes.hpp"
#include "show/ShowFile.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

// The program's one state object: it owns every device, network and engine object, holds the
// settings, the current show's scene table and fader automation, and everything the views show.
//
// Main thread only: every read and write of its state, its operations and its reactions. The
// state is kept in one struct per group of fields that change together; views read a group
// whole and listen to `changed`, which comes once per event-loop turn with every group that was
// set in it. A setter stores the value, marks its group and runs the value's reaction at once.
//
// The class is split by area over the files of app/controller/; the inputs and outputs
// (`InputsOutputs`), the show's files (`ShowFiles`), the waveforms and level shapes
// (`WavesAndLevels`) and the scenes and the console (`ScenesAndConsole`) are objects of their own.
// docs/ARCHITECTURE.md has the table of areas.
class Controller : public QObject {
    Q_OBJECT

public:
    using Clock = ControllerEnvironment::Clock;

    using Group = StateGroup;
    using Groups = StateGroups;

    // The program's Controller, made by makeShared() after the application object exists and
    // kept until the process ends. Only the shell uses these.
    static Controller& makeShared(Prompts& prompts);
    static Controller& shared();

    // Makes the engine objects (nothing starts to run: no device, no discovery) and reads the
    // few settings that are read before demonstration mode matters. Main thread.
    explicit Controller(ControllerEnvironment environment, QObject* parent = nullptr);
    ~Controller() override;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Restores the settings, the scene table and names and the fader automation from the store
    // (or puts the demonstration values in place), installs the per-frame tick, starts the
    // outputs and the input, and starts the poll. Once, after construction.
    void start();

    // How often the poll copies the engines' state for the views.
    static constexpr std::chrono::milliseconds pollInterval{33};

    bool demo() const { return env_.demo; }
    Prompts& prompts() { return env_.prompts; }
    // The store of the views' own settings (which page a guide shows): written in every mode.
    UserDefaults& viewSettings() { return env_.store; }

    // The text fields being edited, which an operation that must see the typed values commits first.
    RowCommits& rowCommits() { return rowCommits_; }

    // --- State, one struct per change group ---
    const InputState& inputState() const { return io_.inputState(); }
    const EngineStatus& engineStatus() const { return io_.engineStatus(); }
    const PreferenceState& preferenceState() const { return preferences_; }
    const ShowState& showState() const { return showFiles_.showState(); }
    const OutputState& outputState() const { return io_.outputState(); }
    const OutputStatus& outputStatus() const { return io_.outputStatus(); }
    const AutomationState& automationState() const { return automation_; }
    const LevelsState& levelsState() const { return wavesAndLevels_.levelsState(); }
    const TimelineState& timelineState() const { return timeline_; }
    const ConsoleValuesState& consoleValuesState() const { return consoleValues_; }
    const FaderEngineState& faderEngineState() const { return faderEngine_; }
    // Raised on every change of what the fader timeline draws.
    std::int64_t timelineRev() const { return timelineRev_; }

    // --- Engine objects, made with the Controller and never replaced ---
    LiveClock& liveClock() { return clock_; }
    LiveStats& liveStats() { return stats_; }
    LV1Link& lv1() { return lv1_; }
    FaderLink& faderLink() { return faderLink_; }
    FaderPlayer& faderPlayer() { return faderPlayer_; }
    TimeOutputs& timeOutputs() { return timeOutputs_; }
    AudioInput& audioInput() { return audioInput_; }
    MIDIOutput& midi() { return midi_; }

    // --- Areas, made with the Controller and never replaced ---
    InputsOutputs& inputsOutputs() { return io_; }
    ShowFiles& showFiles() { return showFiles_; }
    WavesAndLevels& wavesAndLevels() { return wavesAndLevels_; }
    ScenesAndConsole& scenes() { return scenes_; }
    const ScenesAndConsole& scenes() const { return scenes_; }

    // --- The per-frame tick, the poll and the callbacks, installed by start-up in its order ---
    // The audio input's per-frame tick: the MIDI output, the fader player and the time outputs.
    void installTick();
    // MIDI ports that come or go re-read the destinations (applyMIDISetup()).
    void watchMIDISetup();
    // Re-reads the MIDI destinations and applies the MTC and scene targets again.
    void applyMIDISetup();
    // Copies the engine's and the outputs' state into the observable state; 30 times a second.
    void poll();

    // --- Other stored settings ---
    void setConfirmRowDelete(bool confirm);
    // The language switch: the process-wide flag follows at once.
    void setEstonian(bool estonian);
    // The console mute group that pauses fader playback (0: none); stored in every mode.
    int faderPauseGroup() const;
    // Also ends a pause that the console's group set: the new group's next report decides.
    void setFaderPauseGroup(int group);

    // --- What a show holds, gathered from every area (ControllerShowData.cpp) ---
    // The document of the current state, as a save would write it.
    ShowFile currentShow() const;

    // --- Fader automation ---
    // Each set of points or mute changes raises the timeline revision and schedules the save.
    void setFaderPoints(std::vector<FaderPoint> points);
    void setMuteCues(std::vector<MuteCue> cues);
    // These react only to a changed value.
    void setFaderSetup(FaderSetup setup);
    void setSceneFade(SceneFadeSetup setup);
    void setFaderNames(std::unordered_map<FaderTrack, std::string> names);
    // Hands the strips held by hand to the fader player; `manualTracks` follows when the set of
    // strips changed.
    void setManualMoves(std::unordered_map<FaderTrack, Clock::time_point> moves);

    static std::unordered_map<FaderTrack, std::string> decodeFaderNames(const std::map<std::string, std::string>& stored);

    // `sync` (at quit): writes on the calling thread once an earlier write in progress ended.
    // Otherwise the write is queued on the one automation writer, where only the newest counts.
    void saveAutomation(bool sync);

    // --- Fader mode, replanning and pause (main thread) ---
    // Switching commits the text fields being edited, forgets the takeovers and the notice, then
    // applies the mode. The same mode again changes nothing.
    void setFaderMode(FaderMode mode);
    // In demonstration mode the console the link uses without a choice: the first found when
    // TB_DEMO_REAL_CONSOLE is "1", else the first one on this computer.
    std::optional<std::string> demoConsoleID() const;
    // Rebuilds the player's fader and mute plans from the show at the running rate and cancels
    // the fades of strips that stopped playing at the current time. While the timeline is being
    // dragged it only notes that a plan is owed.
    void replanFaders();
    // Pauses or resumes playback from the console's mute group and the pause key; resuming
    // chases every playing strip to its line.
    void updateFaderPause();
    // The timeline's pause key.
    bool faderPauseKey() const { return faderPauseKey_; }
    void setFaderPauseKey(bool on);
    // Forgets the console values, then re-reads names and values after `rereadAfter` when the
    // console link is connected.
    void resetConsoleValues(std::chrono::milliseconds rereadAfter);
    // Keeps the last three takeovers of a programmed fade by a hand on the console.
    void noteTakeover(const FaderTrack& track);
    // The nominal rate the current plan was made at.
    int planFps() const { return planFps_; }

    // --- Console read-back and strip labels (main thread) ---
    // Reads the chosen console's strip levels and names, and the sends of the automated auxes,
    // with a short session of the console reader. Unforced, it reads only for strips without a
    // value that were not tried yet (or, without strips, when nothing is known), never while
    // automation plays, and at most every 2 s. `done` runs after the read, or at once when none.
    void readConsoleValues(bool force, std::vector<FaderTrack> tracks, std::vector<int> auxes = {},
                           std::function<void()> done = {});
    // Has the fader link read the strip names, while automation is off and outside
    // demonstration mode.
    void readConsoleNames(bool force);
    // Points at `at` seconds from the console values of `tracks`; names the strips without a
    // value in the fader notice.
    void addPointsFromConsole(const std::vector<FaderTrack>& tracks, double at, int fps);
    std::vector<FaderTrack> sendTargets() const;
    std::string auxLabel(std::int64_t aux) const;
    std::string trackLabel(const FaderTrack& track) const;
    // The console's strips as reported, else an LV1's default strips.
    std::vector<FaderTrack> consoleTracks() const;
    // The pans and sends the fader picker offers.
    std::vector<FaderTrack> faderChoices() const;

    // --- Fader rows and lanes (main thread) ---
    // Each edits the fader setup through its setter, so a request that changes nothing causes
    // no save and no replanning.
    void addFaderRow(const FaderTrack& track);
    void setRead(const std::vector<FaderTrack>& tracks, bool on);
    void setWrite(const std::vector<FaderTrack>& tracks, bool on);
    void setWriteAll(bool on, const std::vector<FaderTrack>& rows);
    // A pan has no mute lane.
    void setMuteRow(const FaderTrack& track, bool shown);
    void setSendRow(const FaderTrack& track, bool shown);
    // Hidden strips and the lanes they use stop playing and recording; unhiding gives back R to
    // strips that had it, never W.
    void hideTracks(const std::vector<FaderTrack>& tracks);
    void unhideTracks(const std::vector<FaderTrack>& tracks);
    void toggleRowOpen(const FaderTrack& track);
    // A row for every strip with points or mute changes that has none and is not hidden.
    void addRowsForAutomatedTracks();
    // Only the rows go; points, mute changes and lanes stay.
    void removeRows(const std::vector<FaderTrack>& tracks);
    void showRecordedTrack(const FaderTrack& track);
    // W, or W for new strips and the strip has no point or mute change of its own.
    bool isWriteTrack(const FaderTrack& track) const;

    // --- Hand moves, recording and takeover (main thread) ---
    // A move of a fader, pan or send that the console reported, at `at` on the link's clock:
    // recorded on a W strip while time code runs, a hold against the automation on a strip that
    // plays it, nothing elsewhere; only while automation is on.
    void recordHandMove(const FaderTrack& track, double level, std::optional<double> previous, Clock::time_point at);
    // A mute press on a W strip becomes a mute change at once, replacing one within 0.3 s.
    void recordHandMute(const FaderTrack& track, bool muted, Clock::time_point at);
    // Ends every recording: Latch ones at the last frame read from the code while they ran.
    void finishAllRecMoves();
    const std::unordered_map<FaderTrack, FaderRecMove>& recMoves() const { return recMoves_; }

    // --- Holds, the timeline's editing hold and the 30 Hz housekeeping (main thread) ---
    // Ends the strips' holds by hand and sends those that play inside their area to their line.
    void returnToLine(const std::vector<FaderTrack>& tracks);
    // Each event of a timeline drag stamps the hold; plans wait for its end.
    void holdFaderEditing();
    void endFaderEditing();
    // Counts hand moves, publishes the recordings for the timeline, ends stale holds and
    // recordings, and stops the link's fades when time code stops coming.
    void faderHousekeeping();

    // --- Points, markers and offered areas (main thread) ---
    // A point at the running time code (else at the last point's time, else 01:00:00:00) with
    // the last point's strip and level.
    void addPointAtPlayhead();
    // Saves and replans even when no point has the id.
    void deletePoint(const UUID& id);
    // Each edits the first point with the id; the level is kept to the fader's range.
    void setPointTime(const UUID& id, const Timecode& tc);
    void setPointTrack(const UUID& id, const FaderTrack& track);
    void setPointLevel(const UUID& id, double level);
    // Asks first; the rows, lanes, areas and markers stay.
    void askDeleteAllFaderRows();
    // Makes every offered span an automation area and forgets the offers.
    void acceptAutoOffer();
    // Named "Marker n" unless `name` is given; coloured by the number of markers before it.
    UUID addMarker(const Timecode& at, std::optional<std::string> name = std::nullopt);
    void deleteMarker(const UUID& id);
    // The scene table's recalls at each of their times, for the timeline's scene row.
    std::vector<SceneRecallTime> sceneFirings() const;

    // --- What the Faders tab asks for (ControllerFadersTab.cpp, main thread) ---
    // STOP: the link's fades stop now and automation goes off. Unlike setFaderMode(), pending
    // edits are not committed and the takeovers and the notice stay on screen.
    void stopFaderMoves();
    // The offered areas are turned down: the recordings stay, unplayed.
    void declineAutoOffer();
    // The scene link came up: names again, and the values of every strip read by default, the
    // strips already tried included.
    void rereadConsoleAfterConnect();
    // The tab's lower panel shows the point table rather than the timeline; stored in every mode.
    bool faderShowTable() const;
    void setFaderShowTable(bool table);

    // --- The fader timeline's undo (ControllerTimelineUndo.cpp, main thread) ---
    // Records the timeline's data (points, mute changes, setup, level shapes, waveforms, input
    // shapes) as the newest of at most `timelineUndoLimit` snapshots. A list that did not change
    // since the last snapshot is shared with it, and level bytes are always shared with the
    // model, so a snapshot of hours of level shapes costs pointers, not bytes.
    void pushTimelineUndo();
    static constexpr std::size_t timelineUndoLimit = 30;
    // Forgets the newest snapshot: a gesture that recorded one ended without changing anything.
    void dropTimelineUndo();
    // Puts the newest snapshot back and forgets it; the strips' R and W switches and the
    // recording mode stay as they are. False when there is nothing to undo.
    bool undoTimeline();

    // --- Scene fades (main thread) ---
    // Takes the scenes' levels and the Recall Safe strips of an LV1 session file into the scene
    // fade setup; a file that cannot be read says so in `sceneFadeNotice` and changes nothing.
    void importSceneFadeSession(const std::filesystem::path& file);

Q_SIGNALS:
    void changed(tickwell::Controller::Groups groups);

private:
    // --- What the areas still in the Controller's own files call among themselves ---
    // Adopts or warns about the running nominal rate (24, 25 or 30) for the fader automation.
    void checkFrameRate(int fps);
    // While fader automation is on or scenes are armed: says so and answers true. Operations
    // that replace or rewrite the show run it first.
    bool blockIfLive();
    std::vector<FaderPoint> loadFaderPoints();
    std::vector<MuteCue> loadMuteCues() const;
    FaderSetup loadFaderSetup() const;
    SceneFadeSetup loadSceneFade() const;
    std::unordered_map<FaderTrack, std::string> loadFaderNames() const;
    // Strip names keyed by "type/index", as stored.
    std::map<std::string, std::string> savedFaderNames() const;
    // Saves points, mute changes and setup once the save delay has passed since the first
    // unsaved change, with the values of that moment.
    void scheduleAutomationSave();
    void saveSceneFade();
    // Points the fader link at the chosen console (or the demonstration one) and switches the
    // player; off also stops the link and clears the pause key.
    void applyFaderMode();
    // Connects the player's and the links' callbacks to the Controller, then plans. Once.
    void wireFaderCallbacks();
    // Sends every playing strip inside its automation area to its line with a 1 s fade, and
    // every shown mute lane to its state, now. `reason` is the note of the moves.
    void chaseToLine(const std::string& reason);
    // Whether the strip's fader area, clipped to its points, holds show time `at`.
    bool isInAutomationArea(const FaderTrack& track, int fps, double at) const;
    // Ends the holds that the player released.
    void releaseManualMoves(const std::vector<FaderTrack>& tracks);
    // Turns a recording into fader points. `end` (show seconds) ends a Latch recording that may
    // have run on after its last move; without it the line returns to the old one 1 s later.
    void finishRecMove(const FaderTrack& track, const FaderRecMove& move, std::optional<double> end);
    // Drops the holds of strips that no longer play, all of them while automation is off.
    void dropStaleManualMoves();
    // A scene recall the console reported (`index` counted from 1): fades the chosen strips that
    // are free to move to the scene's levels. The same scene again within 1.5 s is ignored.
    void startSceneFade(int index, const std::optional<std::string>& name);
    // The console link's scene recall reports start scene fades.
    void watchSceneRecalls();

    void mark(Group group);
    void assertMain() const;
    // Whether settings and show data are written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // What the scene recall and the fader automation take of each applied engine snapshot.
    void snapshotApplied(const EngineSnapshot& snapshot);
    // The console loaded another session: the fader side re-reads names and values and switches
    // automation off.
    void consoleSessionChanged();
    void startPoll();
    void restoreAutomation();

    // TB_FADER_DEMO: a small show of points, mute changes, areas and one offered area.
    void restoreDemoFaderAutomation();
    // Fader side.
    void setFaderNotice(std::optional<std::string> notice);
    void setConsoleValues(std::unordered_map<FaderTrack, double> values);
    void handleFaderPhase(FaderLink::Phase phase);
    void gatherConsoleValue(const FaderTrack& track, double level);
    void handleMuteGroup(std::int64_t group, bool on);
    int currentPlanFps() const;
    std::optional<LV1Console> chosenConsole() const;
    // Reads the fader setup, lets `edit` change a copy and stores it through its setter.
    template <class Edit>
    void editFaderSetup(Edit edit);
    // Recording.
    void setRecMoves(std::unordered_map<FaderTrack, FaderRecMove> moves);
    void offerAutoArea(const AutoOffer& offer);
    void publishRecPreview();
    void finishDueRecMoves();
    // Points and mute changes edited: stored, saved later and played.
    void pointsEdited(std::vector<FaderPoint> points);
    void mutesEdited(std::vector<MuteCue> cues);
    template <class Edit>
    void editPoint(const UUID& id, Edit edit);
    void setSceneFadeNotice(std::optional<std::string> notice);
    // The show's parts: how much the show holds for the unsaved check; what opening and a new
    // show share (no edit of the old show reaches the new one, and its notices and deleted rows
    // go with it); the scene table and automation of a show put in place, then its waveform and
    // level data; and the whole of an opened or a new show put in place, then the hand-over to
    // the console: the session check when a connected console has a scene list, else the table
    // follows the console.
    ShowFiles::Contents showContents() const;
    void beginShowReplacement();
    void putShowData(const ShowFile& show);
    void putLevelData(const ShowFile& show);
    void applyShow(const ShowFile& show);
    void applyNewShow();

    // The timeline's lists as the undo snapshots share them, each made at the first snapshot
    // after its list changed; the list's setter lets go of it.
    struct UndoShares {
        SharedList<FaderPoint> points;
        SharedList<MuteCue> mutes;
        SharedList<LevelTake> levels;
        SharedList<AudioWave> waves;
        SharedList<LevelTake> inputs;
    };
    // The waveform and level area set one of its lists.
    void letGoUndoShare(WavesAndLevels::List list);
    ControllerEnvironment env_;
    CoalescedChanges changes_;

    // Observable state, by change group.
    PreferenceState preferences_;
    AutomationState automation_;
    TimelineState timeline_;
    ConsoleValuesState consoleValues_;
    FaderEngineState faderEngine_;

    // Engine objects, made in this order and torn down in the reverse one, after the destructor
    // stopped the input, whose per-frame tick reaches the MIDI output, the fader player and the
    // time outputs.
    LiveClock clock_;
    LiveStats stats_;
    LV1Link lv1_;
    FaderLink faderLink_;
    FaderPlayer faderPlayer_;
    ConsoleReader consoleReader_;
    TimeOutputs timeOutputs_;
    AudioInput audioInput_;
    MIDIOutput midi_;

    // Areas, made after the engine objects they drive.
    InputsOutputs io_;
    ShowFiles showFiles_;
    WavesAndLevels wavesAndLevels_;
    ScenesAndConsole scenes_;

    // Working state that no view observes.
    UndoShares undoShares_;
    std::int64_t timelineRev_ = 0;
    RowCommits rowCommits_;
    // Recording and saving housekeeping; the epoch of the clock stands for "long ago".
    std::int64_t handMovePending_ = 0;
    bool automationSaveQueued_ = false;
    std::optional<std::string> lastRecalledScene_;
    struct Recall {
        int index = 0;
        Clock::time_point at;
    };
    std::optional<Recall> lastRecall_;
    // Console values for the fader timeline.
    Clock::time_point consoleReadAt_{};
    std::unordered_map<FaderTrack, double> consolePending_;
    std::unordered_set<FaderTrack> consoleTried_;
    bool consoleFlushQueued_ = false;
    // Fader engine.
    std::unordered_map<FaderTrack, FaderRecMove> recMoves_;
    int planFps_ = 0;
    bool faderEditing_ = false;
    std::optional<Clock::time_point> faderEditingAt_;
    bool faderPlayPending_ = false;
    int faderRateWarned_ = 0;
    std::unordered_map<FaderTrack, Clock::time_point> manualMoves_;
    std::unordered_set<FaderTrack> fadersLiveNow_;
    bool fadersStoppedForStale_ = false;
    bool faderPauseConsole_ = false;
    bool faderPauseKey_ = false;
    bool faderLinkLost_ = false;  // lost since the link was last connected

    // The one writer of each stored thing: declared last, so that they are drained first.
    SerialWriter automationWriter_{"tallowbrook.automation"};
};

}  // namespace tickwell
