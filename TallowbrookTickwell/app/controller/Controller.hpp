#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>

#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/FaderAutomation.hpp"
#include "app/controller/InputsOutputs.hpp"
#include "app/controller/PreferenceState.hpp"
#include "app/controller/RowCommits.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/StateGroup.hpp"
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
#include "platform/CoalescedChanges.hpp"
#include "show/ShowFile.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

// The program's one state object: it owns every device, network and engine object and one
// object per area, which hold the settings, the current show's scene table and fader automation,
// and everything the views show: the inputs and outputs (`InputsOutputs`), the show's files
// (`ShowFiles`), the waveforms and level shapes (`WavesAndLevels`), the scenes and the console
// (`ScenesAndConsole`) and the fader automation (`FaderAutomation`). The Controller integrates
// them: start-up, the poll, the frame tick, what a show holds and the live guard.
//
// Main thread only: every read and write of its state, its operations and its reactions. The
// state is kept in one struct per group of fields that change together; views read a group
// whole and listen to `changed`, which comes once per event-loop turn with every group that was
// set in it. A setter stores the value, marks its group and runs the value's reaction at once.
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

    // Restores the settings and the scene table and names from the store (or puts the
    // demonstration values in place), begins reading the stored show's automation, waveform and
    // level files and its last show file away from the main thread (put in place in one step
    // when read: the window comes first), installs the per-frame tick, starts the outputs and
    // the input, and starts the poll. Once, after construction.
    void start();

    // The quit's writes: a show being read is stopped, the rows being typed committed, and the
    // show files, take files, automation and settings that are owed written before returning.
    // The files that stay unwritten, with the system's reasons.
    std::vector<WriteOutcomes::Failure> finishAtQuit();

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
    const AutomationState& automationState() const { return faders_.automationState(); }
    const LevelsState& levelsState() const { return wavesAndLevels_.levelsState(); }
    const TimelineState& timelineState() const { return faders_.timelineState(); }
    const ConsoleValuesState& consoleValuesState() const { return faders_.consoleValuesState(); }
    const FaderEngineState& faderEngineState() const { return faders_.faderEngineState(); }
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
    FaderAutomation& faderAutomation() { return faders_; }
    const FaderAutomation& faderAutomation() const { return faders_; }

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

    // --- What a show holds, gathered from every area (ControllerShowData.cpp) ---
    // The document of the current state, as a save would write it.
    ShowFile currentShow() const;
    // The same without its long lists (points, mute changes, level shapes, waveforms).
    ShowFile currentHead() const;

Q_SIGNALS:
    void changed(tickwell::Controller::Groups groups);

private:
    // --- What the areas still in the Controller's own files call among themselves ---
    // While fader automation is on or scenes are armed: says so and answers true. Operations
    // that replace or rewrite the show run it first.
    bool blockIfLive();
    void mark(Group group);
    void assertMain() const;
    // Whether settings and show data are written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // What the scene recall and the fader automation take of each applied engine snapshot.
    void snapshotApplied(const EngineSnapshot& snapshot);
    void startPoll();
    // What start-up reads away from the main thread: the last show's file, the automation file
    // and the waveform and level files; then puts it in place in one step.
    struct StoredShow {
        std::optional<ShowFile> lastShow;
        FaderAutomation::Stored automation;
        std::optional<FaderPlan> plan;  // of the stored automation
        WavesAndLevels::StoredLists lists;
    };
    void readStoredShow();
    void putStoredShow(const std::optional<std::filesystem::path>& lastShowPath, StoredShow stored);
    // For the quit question: what of the automation, waveform and level files and the settings
    // is owed or failed, written at once.
    void writeStoredNow();
    // The show's parts: how much the show holds for the unsaved check; what opening and a new
    // show share (no edit of the old show reaches the new one, and its notices and deleted rows
    // go with it); the scene table, automation, waveform and level data of a show put in place;
    // and the whole of an opened or a new show put in place, then the hand-over to the console:
    // the session check when a connected console has a scene list, else the table follows the
    // console.
    ShowFiles::Contents showContents() const;
    // Whether the show's long lists equal those of `show`.
    bool sameLists(const ShowFile& show) const;
    void beginShowReplacement();
    void putShowData(ShowFile& show, std::optional<FaderPlan> plan);
    void applyShow(ShowFile show, FaderPlan plan);
    void applyNewShow();

    ControllerEnvironment env_;
    CoalescedChanges changes_;

    // Observable state, by change group.
    PreferenceState preferences_;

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
    FaderAutomation faders_;

    // Working state that no view observes.
    std::int64_t timelineRev_ = 0;
    std::uint64_t listsRevision_ = 0;  // raised by every change of the show's long lists
    RowCommits rowCommits_;
};

}  // namespace tickwell
