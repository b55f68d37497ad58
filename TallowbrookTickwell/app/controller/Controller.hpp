#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "app/controller/ConsoleState.hpp"
#include "app/controller/ConsoleValuesState.hpp"
#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/EngineStatus.hpp"
#include "app/controller/FaderEngineState.hpp"
#include "app/controller/InputState.hpp"
#include "app/controller/LevelsState.hpp"
#include "app/controller/OutputState.hpp"
#include "app/controller/OutputStatus.hpp"
#include "app/controller/PreferenceState.hpp"
#include "app/controller/SceneRecallState.hpp"
#include "app/controller/SceneRecallStatus.hpp"
#include "app/controller/SceneTableState.hpp"
#include "app/controller/ShowState.hpp"
#include "app/controller/TimelineState.hpp"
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
#include "platform/SerialQueue.hpp"
#include "platform/SerialWriter.hpp"
#include "show/KnownShow.hpp"
#include "show/ShowFile.hpp"
#include "time/EngineSnapshot.hpp"
#include "waves/AudioImportQueue.hpp"
#include "waves/InputPeakReader.hpp"
#include "waves/LevelMeterBuffer.hpp"
#include "waves/LevelTakeBuilder.hpp"

namespace tickwell {

// The program's one state object: it owns every device, network and engine object, holds the
// settings, the current show's scene table and fader automation, and everything the views show.
//
// Main thread only: every read and write of its state, its operations and its reactions. The
// state is kept in one struct per group of fields that change together; views read a group
// whole and listen to `changed`, which comes once per event-loop turn with every group that was
// set in it. A setter stores the value, marks its group and runs the value's reaction at once.
//
// The class is split by area over the files of app/controller/ (Controller.cpp: construction and
// observation; ControllerSettings.cpp: the stored settings; ControllerInputs.cpp: the device
// lists and what applies the input and output choices; ControllerPoll.cpp: the 30 Hz poll and
// the callbacks on the engine objects; ControllerShow.cpp: show files and the remembered shows;
// ControllerAutomation.cpp: the stored fader automation; ControllerStartup.cpp: what start()
// restores; ControllerConsole.cpp: the consoles found; ControllerFaders.cpp: the fader mode,
// plans, pause and chase; ControllerConsoleValues.cpp: console read-back and strip labels;
// ControllerFaderRows.cpp: the fader timeline's rows and lanes; ControllerLevelFiles.cpp: the
// waveform and level lists and their files; ControllerAudioImport.cpp: audio import;
// ControllerInputLevels.cpp and ControllerConsoleLevels.cpp: level recording).
class Controller : public QObject {
    Q_OBJECT

public:
    using Clock = ControllerEnvironment::Clock;

    enum class Group : unsigned {
        input = 1u << 0,              // InputState
        engine = 1u << 1,             // EngineStatus (poll)
        sceneTable = 1u << 2,         // SceneTableState
        sceneRecall = 1u << 3,        // SceneRecallState
        sceneRecallStatus = 1u << 4,  // SceneRecallStatus (poll)
        preferences = 1u << 5,        // PreferenceState
        show = 1u << 6,               // ShowState
        outputs = 1u << 7,            // OutputState
        outputStatus = 1u << 8,       // OutputStatus (poll)
        console = 1u << 9,            // ConsoleState
        automation = 1u << 10,        // AutomationState
        levels = 1u << 11,            // LevelsState
        timeline = 1u << 12,          // TimelineState
        consoleValues = 1u << 13,     // ConsoleValuesState
        faderEngine = 1u << 14,       // FaderEngineState
    };
    Q_DECLARE_FLAGS(Groups, Group)
    Q_FLAG(Groups)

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

    // Text fields being edited register how to commit what is typed, so that an operation that
    // must see the typed values first can commit them all.
    void setRowCommit(const std::string& key, std::function<void()> commit);
    void removeRowCommit(const std::string& key);
    void commitRows();

    // --- State, one struct per change group ---
    const InputState& inputState() const { return input_; }
    const EngineStatus& engineStatus() const { return engine_; }
    const SceneTableState& sceneTableState() const { return sceneTable_; }
    const SceneRecallState& sceneRecallState() const { return sceneRecall_; }
    const SceneRecallStatus& sceneRecallStatus() const { return sceneRecallStatus_; }
    const PreferenceState& preferenceState() const { return preferences_; }
    const ShowState& showState() const { return show_; }
    const OutputState& outputState() const { return outputs_; }
    const OutputStatus& outputStatus() const { return outputStatus_; }
    const ConsoleState& consoleState() const { return console_; }
    const AutomationState& automationState() const { return automation_; }
    const LevelsState& levelsState() const { return levels_; }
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
    ConsoleReader& consoleReader() { return consoleReader_; }
    TimeOutputs& timeOutputs() { return timeOutputs_; }
    AudioInput& audioInput() { return audioInput_; }
    MIDIOutput& midi() { return midi_; }

    // --- Input and output settings: each set, changed or not, stores all sixteen ---
    void setDeviceUID(std::optional<std::string> uid);
    void setChannel(int channel);
    void setFlywheel(int frames);
    void setMtcEnabled(bool on);
    void setMtcDestination(std::optional<std::int32_t> destination);
    void setSceneDestination(std::optional<std::int32_t> destination);
    void setSceneChannel(int channel);
    void setOutputRate(std::optional<FrameRate> rate);
    void setOffsetText(std::string text);
    void setOffsetNegative(bool negative);
    void setLtcDevice(std::optional<std::string> uid);
    void setLtcChannel(int channel);
    void setLtcLevel(double dbfs);
    void setArtIP(std::string address);
    void setOscIP(std::string address);
    void setOscPort(std::string port);
    void setOscAddress(std::string pattern);
    // The output switches: never stored.
    void setLtcEnabled(bool on);
    void setArtEnabled(bool on);
    void setOscEnabled(bool on);
    // Writes the sixteen input and output settings in their fixed order; nothing in
    // demonstration mode.
    void saveSettings();

    // --- Devices and the operations that apply the input and output choices ---
    // Lists the input devices (the test signal first) and the output devices again, then applies
    // the LTC output and starts the input; each restarts only when what it runs changed.
    void refreshDevices();
    // The first device of `list` with `uid`; none when `uid` is none or not listed.
    static std::optional<AudioDeviceInfo> device(const std::vector<AudioDeviceInfo>& list,
                                                 const std::optional<std::string>& uid);
    // A device is chosen and not listed.
    bool inputDeviceMissing() const;
    // The chosen LTC output device when it is listed.
    std::optional<AudioDeviceInfo> ltcOutputDevice() const;
    // A MIDI destination other than our own port is chosen for MTC and not in the MIDI setup.
    bool mtcDestinationMissing() const;
    // (Re)starts the input for the chosen device and channel, unless that is what runs.
    void startInput();
    void applyMIDI();
    void applyOutputOffset();
    // Starts, restarts or stops the LTC output, unless what runs is what is chosen.
    void applyLTCOutput();
    // Checks the Art-Net and OSC addresses and hands the network output its targets.
    void applyNetOutputs();

    // --- The per-frame tick, the poll and the callbacks, installed by start-up in its order ---
    // The audio input's per-frame tick: the MIDI output, the fader player and the time outputs.
    void installTick();
    // MIDI ports that come or go re-read the destinations (applyMIDISetup()).
    void watchMIDISetup();
    // A change of the audio device list rebuilds the device lists (refreshDevices()).
    void watchDevices();
    // Re-reads the MIDI destinations and applies the MTC and scene targets again.
    void applyMIDISetup();
    // Asks for audio capture permission once; the answer restarts the input.
    void requestMicrophoneAccess();
    // Copies the engine's and the outputs' state into the observable state; 30 times a second.
    void poll();
    void applySnapshot(const EngineSnapshot& snapshot);
    // Adopts or warns about the running nominal rate (24, 25 or 30) for the fader automation.
    void checkFrameRate(int fps);
    void refreshSceneStatus();
    void refreshOutputStatus();

    // --- Other stored settings ---
    void setConfirmRowDelete(bool confirm);
    // The language switch: the process-wide flag follows at once.
    void setEstonian(bool estonian);
    // Stored in every mode.
    void setInputDeviceUID(std::string uid);
    void setInputFirstChannel(int channel);
    // The console mute group that pauses fader playback (0: none); stored in every mode.
    int faderPauseGroup() const;
    // Also ends a pause that the console's group set: the new group's next report decides.
    void setFaderPauseGroup(int group);
    // The fill-times dialog's last texts; stored in every mode.
    struct FillTimes {
        std::string first;
        std::string step;
    };
    FillTimes fillTimes() const;
    void setFillTimes(const FillTimes& texts);

    // --- Scene table, console choice and session ---
    // Stores the table (outside demonstration mode), recomputes the rows that fire together and
    // raises the timeline revision.
    void setCues(std::vector<SceneCue> cues);
    // Stores the scene names and the session name they came from.
    void saveSceneNames();
    void setLv1Nicknames(std::map<std::string, std::string> nicknames);
    // When the choice changed: stores it with the adapter's name and hands it to the link.
    void setLv1Interface(std::optional<std::string> id);
    void setFollowLV1Order(bool follow);
    void setShowSessionID(std::optional<std::string> id);
    // The consoles found on the network, from the console link.
    void updateConsoles(std::vector<LV1Console> consoles);
    // Stores the chosen console with its name and key, as far as they are known.
    void saveConsoleChoice();
    // The key by which a console is found again: its first MAC address, else its id.
    static std::string consoleKey(const LV1Console& console);

    // --- Show files ---
    // The show stored at `path`, checked and cleaned; none when it cannot be read or is no show.
    // Shows nothing to the engineer: the caller decides what to say.
    static std::optional<ShowFile> readShow(const std::filesystem::path& path);
    // The show as last saved or opened: what unsaved changes are told against.
    const std::optional<ShowFile>& savedShow() const { return savedShow_; }
    // Remembered shows, most recently used first; empty when none decode.
    std::vector<KnownShow> loadKnownShows() const;
    // Keeps the first 200; in every mode.
    void saveKnownShows(std::span<const KnownShow> shows);
    // Puts the show at `path` first among the remembered shows (not in demonstration mode).
    void rememberShow(const std::filesystem::path& path, const ShowFile& show);
    // The show file's name without its extension, or "Unsaved show" while it has no file.
    std::string showTitle() const;
    // The document of the current state, as a save would write it.
    ShowFile currentShow() const;
    // Whether the current show differs from the one last saved or opened; a show never saved
    // differs once it holds rows, automation or level data.
    bool hasUnsavedChanges() const;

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

    std::vector<FaderPoint> loadFaderPoints();
    std::vector<MuteCue> loadMuteCues() const;
    FaderSetup loadFaderSetup() const;
    SceneFadeSetup loadSceneFade() const;
    std::unordered_map<FaderTrack, std::string> loadFaderNames() const;
    // Strip names keyed by "type/index", as stored.
    std::map<std::string, std::string> savedFaderNames() const;
    static std::unordered_map<FaderTrack, std::string> decodeFaderNames(const std::map<std::string, std::string>& stored);

    // Saves points, mute changes and setup once the save delay has passed since the first
    // unsaved change, with the values of that moment.
    void scheduleAutomationSave();
    // `sync` (at quit): writes on the calling thread once an earlier write in progress ended.
    // Otherwise the write is queued on the one automation writer, where only the newest counts.
    void saveAutomation(bool sync);
    void saveSceneFade();

    // --- Fader mode, replanning and pause (main thread) ---
    // Switching commits the text fields being edited, forgets the takeovers and the notice, then
    // applies the mode. The same mode again changes nothing.
    void setFaderMode(FaderMode mode);
    // Points the fader link at the chosen console (or the demonstration one) and switches the
    // player; off also stops the link and clears the pause key.
    void applyFaderMode();
    // In demonstration mode the console the link uses without a choice: the first found when
    // TB_DEMO_REAL_CONSOLE is "1", else the first one on this computer.
    std::optional<std::string> demoConsoleID() const;
    // Connects the player's and the links' callbacks to the Controller, then plans. Once.
    void wireFaderCallbacks();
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
    // Sends every playing strip inside its automation area to its line with a 1 s fade, and
    // every shown mute lane to its state, now. `reason` is the note of the moves.
    void chaseToLine(const std::string& reason);
    // Whether the strip's fader area, clipped to its points, holds show time `at`.
    bool isInAutomationArea(const FaderTrack& track, int fps, double at) const;
    // Keeps the last three takeovers of a programmed fade by a hand on the console.
    void noteTakeover(const FaderTrack& track);
    // Ends the holds that the player released.
    void releaseManualMoves(const std::vector<FaderTrack>& tracks);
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

    // --- Waveforms and level shapes (main thread) ---
    // Each raises the timeline revision; a changed list is written to its file (waveforms at
    // once, level takes after the save delay).
    void setAudioWaves(std::vector<AudioWave> waves);
    void setLevelTakes(std::vector<LevelTake> takes);
    void setInputTakes(std::vector<LevelTake> takes);
    // The recording switches react only to a changed value.
    void setLevelRecording(bool on);
    void setInputRecording(bool on);
    // The toolbar shows and clears these.
    void setAudioNotice(std::optional<std::string> notice);
    void setAudioSummary(std::optional<std::string> summary);

    // Audio import: the open panels, placement in show time and on channel rows, and a queue
    // that reads at most two files at once. `at` is the edit cursor's time when there is one,
    // `playhead` the play position (seconds).
    void addAudioFile(std::optional<FaderTrack> lane, std::optional<double> at, double playhead);
    void addAudioFiles(const std::vector<FaderTrack>& selected, std::optional<double> at, double playhead);
    struct AudioFile {
        std::filesystem::path url;
        std::optional<FaderTrack> lane;
    };
    void enqueueAudioFiles(const std::vector<AudioFile>& files, std::optional<double> at, double playhead);
    void pumpAudioImports();
    void cancelAudioImports();
    // "Reading files 2/5: a.wav 40%, b.wav 10%" while files are read; none when idle.
    std::optional<std::string> audioImportStatus() const;
    static constexpr int maxAudioReads = 2;
    // Moves every wave by one distance so that the earliest starts at `firstStart`.
    void shiftAudioWaves(double firstStart);
    void setAudioWaveLane(const UUID& id, std::optional<FaderTrack> lane);
    void setAudioWaveStart(const UUID& id, double seconds);

    // The waveform and level files in the data folder; none is read or written in
    // demonstration mode. Each file has one writer, and only its newest list is written.
    void saveAudioWaves();
    void saveInputTakes();
    void saveLevelTakes();
    void scheduleInputTakesSave();
    void scheduleLevelTakesSave();
    // A file that does not decode gives an empty list and is moved aside to
    // "<name>.unreadable" first, so that no later save replaces it.
    std::vector<AudioWave> loadAudioWaves();
    std::vector<LevelTake> loadInputTakes();
    std::vector<LevelTake> loadLevelTakes();
    // Ends both recordings' takes and writes both take files before returning.
    void saveTakesAtQuit();

    // Input level recording: the reader on the chosen device, placed in show time on every poll.
    void restartInputRecording();
    void inputLevelTick();
    void finishInputTake();
    InputPeakReader& inputReader() { return inputReader_; }

    // Console level recording: the console's meters sampled every 40 ms.
    void levelRecordingChanged();
    void levelTick();
    void finishLevelTake();
    // The console link's meter callback, holding the console level buffer.
    void installMeterCallback();
    static constexpr std::chrono::milliseconds levelTickInterval{40};

Q_SIGNALS:
    void changed(tickwell::Controller::Groups groups);

private:
    void mark(Group group);
    void assertMain() const;
    // Whether settings and show data are written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // Sets a field of the input and output settings, marks its group and stores all sixteen.
    template <class T>
    void setInputOutput(T& field, T value, Group group) {
        field = std::move(value);
        mark(group);
        saveSettings();
    }
    void restoreInputOutputSettings();
    void restoreDemoInputOutputSettings();
    void restoreConsoleSettings();
    void startPoll();
    void restoreSceneTable();
    void restoreDemoSceneTable();
    // TB_SESSION: the scene names of a console session file replace the demonstration's.
    void applySessionSwitch();
    void restoreSceneNames();
    void restoreLastShow();
    void restoreAutomation();
    void lookForServer(Clock::time_point now);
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
    // Waveforms and level shapes.
    void restoreWaveFiles();
    void applyWavSwitch();
    void finishAudioImport(const AudioImportQueue::Job& job, const AudioImportQueue::Result& result);
    void setAudioRunning(std::map<UUID, LevelsState::AudioRead> running, int done, int total);
    void setInputNotice(std::optional<std::string> notice);
    void setLevelNotice(std::optional<std::string> notice);
    void setInputLive(std::optional<LevelTake> take);
    void setLevelLive(std::optional<LevelTake> take);
    std::vector<FaderTrack> inputTracks(std::size_t channels) const;

    ControllerEnvironment env_;
    CoalescedChanges changes_;

    // Observable state, by change group.
    InputState input_;
    EngineStatus engine_;
    SceneTableState sceneTable_;
    SceneRecallState sceneRecall_;
    SceneRecallStatus sceneRecallStatus_;
    PreferenceState preferences_;
    ShowState show_;
    OutputState outputs_;
    OutputStatus outputStatus_;
    ConsoleState console_;
    AutomationState automation_;
    LevelsState levels_;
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

    // Working state that no view observes.
    // Engine and poll.
    EngineSnapshot snapshot_;
    std::int64_t pollCount_ = 0;
    // Scene table.
    std::int64_t timelineRev_ = 0;
    std::map<std::string, std::function<void()>> rowCommits_;  // table fields still being edited
    // Show.
    std::optional<ShowFile> savedShow_;
    // Console link.
    bool followingRestart_ = false;
    std::optional<std::string> lv1ConsoleName_;
    std::optional<std::string> lv1ConsoleKey_;
    std::optional<std::string> lv1InterfaceName_;
    bool offerRowsOnNextList_ = false;
    bool liveSynced_ = false;
    std::optional<std::string> declinedSession_;
    std::optional<std::string> seenConsoleSession_;
    // Recording and saving housekeeping; the epoch of the clock stands for "long ago".
    std::int64_t handMovePending_ = 0;
    bool levelSaveQueued_ = false;
    bool automationSaveQueued_ = false;
    bool showSaving_ = false;
    bool inputSaveQueued_ = false;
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
    // Waveforms and level shapes.
    std::vector<AudioImportQueue::Job> audioQueue_;  // waiting, first in first out
    AudioImportQueue audioImport_;
    InputPeakReader inputReader_;
    std::optional<LevelTakeBuilder> inputBuilder_;
    int inputMissing_ = 0;
    std::int64_t inputLiveMark_ = -1;
    // Shared with the console link's meter callback, which may run while the link goes.
    std::shared_ptr<LevelMeterBuffer> levelMeters_;
    std::optional<LevelTakeBuilder> levelBuilder_;
    int levelMissing_ = 0;
    std::unique_ptr<QTimer> levelTimer_;
    std::unordered_set<FaderTrack> fadersLiveNow_;
    bool fadersStoppedForStale_ = false;
    bool faderPauseConsole_ = false;
    bool faderPauseKey_ = false;
    bool faderLinkLost_ = false;  // lost since the link was last connected
    // Poll watch.
    std::string ltcKey_;  // what the running LTC output was started with; empty when none runs
    std::int64_t lastLTCFrames_ = 0;
    Clock::time_point lastLTCChange_{};
    std::uint64_t lastBlocks_ = 0;
    Clock::time_point lastBlockChange_;
    std::uint64_t lastSent_ = 0;
    Clock::time_point lastSentChange_{};
    std::string activeKey_;  // what the running input was started with; empty when none runs
    Clock::time_point lastServerLook_{};  // when the poll last looked for a JACK server that went away

    // The one writer of each stored thing: declared last, so that they are drained first.
    SerialWriter automationWriter_{"tallowbrook.automation"};
    SerialWriter wavesWriter_{"tallowbrook.waves"};
    SerialWriter inputsWriter_{"tallowbrook.inputs"};
    SerialWriter levelsWriter_{"tallowbrook.levels"};
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::Controller::Groups)
