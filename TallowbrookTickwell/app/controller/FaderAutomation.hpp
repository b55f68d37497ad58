#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "app/controller/ConsoleValuesState.hpp"
#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/FaderEngineState.hpp"
#include "app/controller/SceneRecallTime.hpp"
#include "app/controller/StateGroup.hpp"
#include "app/controller/TimelineState.hpp"
#include "app/controller/WavesAndLevels.hpp"
#include "faders/AutomationFile.hpp"
#include "faders/FaderPlan.hpp"
#include "faders/FaderLink.hpp"
#include "faders/FaderRecMove.hpp"
#include "platform/SerialWriter.hpp"
#include "platform/WriteOutcomes.hpp"
#include "show/ShowFile.hpp"
#include "support/StreamedFile.hpp"

namespace tickwell {

class ConsoleReader;
class FaderPlayer;
class LV1Link;
struct ConsoleState;
struct EngineSnapshot;
struct SceneTableState;

// The Controller's area of the fader automation: the automation switch, the fader player's and
// link's wiring, plans, pause and chase, console read-back and strip labels, the timeline's rows
// and lanes, hand moves recorded, points, markers and offered areas, scene fades and the
// timeline's undo, with the points, mute changes and setup kept in a file of their own and the
// scene fade in the store.
//
// The Controller owns it after the engine objects it drives and publishes its state under the
// groups automation, timeline, consoleValues and faderEngine. Main thread only.
class FaderAutomation : public QObject {
    Q_OBJECT

public:
    using Clock = ControllerEnvironment::Clock;

    // The engine objects, owned by the Controller and outliving this area.
    struct Engines {
        // The console link: its strips and its scene recall reports.
        LV1Link& lv1;
        FaderLink& link;
        FaderPlayer& player;
        ConsoleReader& reader;
        // The waveform and level area, whose lists the timeline's undo snapshots hold.
        WavesAndLevels& waves;
    };
    // What the area needs of the Controller around it.
    struct Hooks {
        std::function<void(StateGroup)> mark;
        // What the fader timeline draws changed.
        std::function<void()> timelineChanged;
        // Commits the text fields being typed in.
        std::function<void()> commitRows;
        // The engine snapshot last applied: the running code and rate.
        std::function<const EngineSnapshot&()> snapshot;
        // The consoles found, the chosen one and its link's state.
        std::function<const ConsoleState&()> console;
        // The scene table, for the timeline's scene row.
        std::function<const SceneTableState&()> sceneTable;
        // The show the stored state belongs to: the automation file is marked in the store with it
        // under the key named after the file once it is written.
        std::function<UUID()> storedShow;
        std::function<std::string(const char* name)> storedMarkKey;
        std::function<bool(const char* name)> storedPartIsCurrent;
    };

    FaderAutomation(ControllerEnvironment& environment, Engines engines, Hooks hooks);

    const AutomationState& automationState() const { return automation_; }
    const TimelineState& timelineState() const { return timeline_; }
    const ConsoleValuesState& consoleValuesState() const { return consoleValues_; }
    const FaderEngineState& faderEngineState() const { return faderEngine_; }
    bool demo() const { return env_.demo; }

    // --- Start-up, in the Controller's order ---
    // The scene fade and strip names from the store (or the demonstration's automation). The
    // points, mute changes and setup come with the stored show, read away from the main thread.
    void restore();

    // --- The stored automation (FaderAutomationStore.cpp): "automation.json" in the data folder,
    // marked in the store with the show it holds once it is written. Nothing is written before
    // the stored automation or a show is in place, so a quit while it is still being read loses
    // nothing; nothing at all in demonstration mode ---
    static constexpr const char* automationFileName = "automation.json";
    // Where the stored automation is: its file; the keys of an older store (to be moved to the
    // file); or nowhere, the file being another show's (a crash came between its write and the
    // store's). Told on the main thread before the read.
    enum class StoredSource { file, olderStore, otherShow };
    StoredSource storedSource() const;
    struct Stored {
        StoredSource source = StoredSource::file;
        AutomationFile automation;
    };
    // The bytes readStored() reads of the file, for the progress.
    static std::uint64_t storedSize(const ControllerEnvironment& environment, StoredSource source);
    // Away from the main thread: the stored automation, cleaned. A file that does not decode is
    // kept aside as "automation.json.unreadable" (then -2, …) and reads as none; an older store's
    // value that does not decode is kept aside as "settings.json.<key>.unreadable".
    static Stored readStored(const ControllerEnvironment& environment, StoredSource source, const StreamedFile::Progress& progress);
    // Puts what was read in place with the plan made of it (by planner()). Another show's file
    // gives way to the automation of `showOnFile` (the file at `showPath`), or to none, and is
    // written anew; an older store's automation is written to its file, and its keys leave the
    // store in the write that marks it.
    void putStored(Stored stored, std::optional<FaderPlan> plan, const ShowFile* showOnFile, const std::filesystem::path* showPath);
    // Connects the player's and the links' callbacks to the area, then plans. Once.
    void wireFaderCallbacks();
    // The console link's scene recall reports start scene fades.
    void watchSceneRecalls();

    // --- The show's automation ---
    // Each set of points or mute changes raises the timeline revision and schedules the save.
    void setFaderPoints(std::vector<FaderPoint> points);
    void setMuteCues(std::vector<MuteCue> cues);
    // These react only to a changed value.
    void setFaderSetup(FaderSetup setup);
    void setSceneFade(SceneFadeSetup setup);
    void setFaderNames(std::unordered_map<FaderTrack, std::string> names);
    // Hands the strips held by hand to the fader player; `manualTracks` follows when the set of
    // strips changed. A hold that a frame released since the last hand-over ends here, unless
    // `moves` holds the strip again with a newer hand move.
    void setManualMoves(std::unordered_map<FaderTrack, Clock::time_point> moves);
    // The automation of `show` put in place (its points and mute changes moved out of it) with
    // the plan made of it (by planner()) and an empty undo stack. Its save is the caller's.
    void putShowData(ShowFile& show, std::optional<FaderPlan> plan);
    // The show's strip names are taken only for strips without a name from the console, whose
    // names are newer.
    void addShowFaderNames(const std::map<std::string, std::string>& stored);
    // Strip names keyed by "type/index", as stored.
    std::map<std::string, std::string> savedFaderNames() const;
    static std::unordered_map<FaderTrack, std::string> decodeFaderNames(const std::map<std::string, std::string>& stored);
    // Whether a strip's name is kept, from the console or from a store: a strip without aux of a
    // supported kind, with an index the console can have, and a name of at most 199 characters.
    static bool keepsStripName(const FaderTrack& track, const std::string& name);
    // Hands the automation as it is now to the one automation writer, where only the newest
    // counts; it takes the place of a delayed save.
    void saveAutomation();
    // At quit: a save still owed (delayed, or failed) is written at once on the calling thread,
    // after the write in progress; otherwise this waits for the write in progress.
    void finishAutomationWrites();
    // The file, when its newest write failed, with the system's reason; another try of it.
    std::vector<WriteOutcomes::Failure> unwrittenFiles() const;
    void writeFailedFileAgain();

    // --- Fader mode, replanning and pause ---
    // Switching commits the text fields being edited, forgets the takeovers and the notice, then
    // applies the mode. The same mode again changes nothing.
    void setFaderMode(FaderMode mode);
    // Points the fader link at the chosen console (or the demonstration one) and switches the
    // player; off also stops the link and clears the pause key.
    void applyFaderMode();
    // In demonstration mode the console the link uses without a choice: the first found when
    // TB_DEMO_REAL_CONSOLE is "1", else the first one on this computer.
    std::optional<std::string> demoConsoleID() const;
    // Rebuilds the player's fader and mute plans from the show at the running rate and cancels
    // the fades of strips that stopped playing at the current time. While the timeline is being
    // dragged it only notes that a plan is owed.
    void replanFaders();
    // How automation read away from the main thread is planned: at the running rate, else at
    // the rate of the automation's own setup. Made on the main thread for one read; the function
    // runs on any thread (the plan of a big show takes long, and is best made where it is read).
    using Planner = std::function<FaderPlan(const std::vector<FaderPoint>&, const std::vector<MuteCue>&, const FaderSetup&)>;
    Planner planner() const;
    // The nominal rate the current plan was made at.
    int planFps() const { return planFps_; }
    // Adopts or warns about the running nominal rate (24, 25 or 30) for the fader automation.
    void checkFrameRate(int fps);
    // Pauses or resumes playback from the console's mute group and the pause key; resuming
    // chases every playing strip to its line.
    void updateFaderPause();
    // The timeline's pause key.
    bool faderPauseKey() const { return faderPauseKey_; }
    void setFaderPauseKey(bool on);
    // The console mute group that pauses fader playback (0: none); stored in every mode.
    int faderPauseGroup() const;
    // Also ends a pause that the console's group set: the new group's next report decides.
    void setFaderPauseGroup(int group);
    // Forgets the console values, then re-reads names and values after `rereadAfter` when the
    // console link is connected.
    void resetConsoleValues(std::chrono::milliseconds rereadAfter);
    // Keeps the last three takeovers of a programmed fade by a hand on the console.
    void noteTakeover(const FaderTrack& track);
    // The console loaded another session: names and values are read again and automation is
    // switched off.
    void consoleSessionChanged();

    // --- Console read-back and strip labels ---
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

    // --- Fader rows and lanes ---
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

    // --- Hand moves, recording and takeover ---
    // A move of a fader, pan or send that the console reported, at `at` on the link's clock:
    // recorded on a W strip while time code runs, a hold against the automation on a strip that
    // plays it, nothing elsewhere; only while automation is on.
    void recordHandMove(const FaderTrack& track, double level, std::optional<double> previous, Clock::time_point at);
    // A mute press on a W strip becomes a mute change at once, replacing one within 0.3 s.
    void recordHandMute(const FaderTrack& track, bool muted, Clock::time_point at);
    // Ends every recording: Latch ones at the last frame read from the code while they ran.
    void finishAllRecMoves();
    const std::unordered_map<FaderTrack, FaderRecMove>& recMoves() const { return recMoves_; }

    // --- Holds, the timeline's editing hold and the 30 Hz housekeeping ---
    // Ends the strips' holds by hand and sends those that play inside their area to their line.
    void returnToLine(const std::vector<FaderTrack>& tracks);
    // Each event of a timeline drag stamps the hold; plans wait for its end.
    void holdFaderEditing();
    void endFaderEditing();
    // Counts hand moves, publishes the recordings for the timeline, ends stale holds and
    // recordings, and stops the link's fades when time code stops coming.
    void faderHousekeeping();

    // --- Points, markers and offered areas ---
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

    // --- What the Faders tab asks for ---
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

    // --- The fader timeline's undo ---
    // Records the timeline's data (points, mute changes, setup, level shapes, waveforms, input
    // shapes) as the newest of at most `timelineUndoLimit` snapshots. A list that did not change
    // since the last snapshot is shared with it, and level bytes are always shared with the
    // model, so a snapshot of hours of level shapes costs pointers, not bytes.
    void pushTimelineUndo();
    static constexpr std::size_t timelineUndoLimit = 30;
    // Puts the newest snapshot back and forgets it; the strips' R and W switches and the
    // recording mode stay as they are. False when there is nothing to undo.
    bool undoTimeline();
    // The waveform and level area set one of its lists: the snapshots let go of their share.
    void letGoUndoShare(WavesAndLevels::List list);

    // --- Scene fades ---
    // Takes the scenes' levels and the Recall Safe strips of an LV1 session file into the scene
    // fade setup; a file that cannot be read says so in `sceneFadeNotice` and changes nothing.
    void importSceneFadeSession(const std::filesystem::path& file);

Q_SIGNALS:
    // The Controller's report of each turn, for the area's views: its own groups among every
    // other one that changed.
    void changed(tickwell::StateGroups groups);

private:
    void setFaderNotice(std::optional<std::string> notice);
    void assertMain() const;
    // Whether the automation and the strip names are stored (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // TB_FADER_DEMO: a small show of points, mute changes, areas and one offered area.
    void restoreDemoFaderAutomation();
    SceneFadeSetup loadSceneFade() const;
    std::unordered_map<FaderTrack, std::string> loadFaderNames() const;
    // Saves points, mute changes and setup once the save delay has passed since the first
    // unsaved change, with the values of that moment.
    void scheduleAutomationSave();
    void writeAutomationFile(const AutomationFile& automation, const UUID& show, const std::string& markKey);
    void saveSceneFade();
    std::optional<LV1Console> chosenConsole() const;
    int currentPlanFps() const;
    // Installs a plan made for the automation in place: the player's cues, the link's write
    // strips, and the fades of strips that stopped playing cancelled. putPlan() takes one made
    // away from the main thread, or plans again when the rate changed meanwhile.
    void installPlan(FaderPlan plan);
    void putPlan(std::optional<FaderPlan> plan);
    // Sends every playing strip inside its automation area to its line with a 1 s fade, and
    // every shown mute lane to its state, now. `reason` is the note of the moves.
    void chaseToLine(const std::string& reason);
    // Whether the strip's fader area, clipped to its points, holds show time `at`.
    bool isInAutomationArea(const FaderTrack& track, int fps, double at) const;
    // Ends the holds that the player's frames released (a planned move more than a second after
    // the hand's, or a restart of the time code).
    void takeReleasedHolds();
    void setConsoleValues(std::unordered_map<FaderTrack, double> values);
    void handleFaderPhase(FaderLink::Phase phase);
    void gatherConsoleValue(const FaderTrack& track, double level);
    void handleMuteGroup(std::int64_t group, bool on);
    // Reads the fader setup, lets `edit` change a copy and stores it through its setter.
    template <class Edit>
    void editFaderSetup(Edit edit);
    // Recording.
    void setRecMoves(std::unordered_map<FaderTrack, FaderRecMove> moves);
    void offerAutoArea(const AutoOffer& offer);
    void publishRecPreview();
    void finishDueRecMoves();
    // Turns a recording into fader points. `end` (show seconds) ends a Latch recording that may
    // have run on after its last move; without it the line returns to the old one 1 s later.
    void finishRecMove(const FaderTrack& track, const FaderRecMove& move, std::optional<double> end);
    // Drops the holds of strips that no longer play, all of them while automation is off.
    void dropStaleManualMoves();
    // Moves of frames that the link's full ring refused are logged, and the strips chased to
    // their line, so that none stays off its automation.
    void recoverDroppedFrameMoves();
    // A scene recall the console reported (`index` counted from 1): fades the chosen strips that
    // are free to move to the scene's levels. The same scene again within 1.5 s is ignored.
    void startSceneFade(int index, const std::optional<std::string>& name);
    void setSceneFadeNotice(std::optional<std::string> notice);
    // Points and mute changes edited: stored, saved later and played.
    void pointsEdited(std::vector<FaderPoint> points);
    void mutesEdited(std::vector<MuteCue> cues);
    template <class Edit>
    void editPoint(const UUID& id, Edit edit);

    ControllerEnvironment& env_;
    LV1Link& lv1_;
    FaderLink& faderLink_;
    FaderPlayer& faderPlayer_;
    ConsoleReader& consoleReader_;
    WavesAndLevels& wavesAndLevels_;
    Hooks hooks_;

    AutomationState automation_;
    TimelineState timeline_;
    ConsoleValuesState consoleValues_;
    FaderEngineState faderEngine_;

    // The timeline's lists as the undo snapshots share them, each made at the first snapshot
    // after its list changed; the list's setter lets go of it.
    struct UndoShares {
        SharedList<FaderPoint> points;
        SharedList<MuteCue> mutes;
        SharedList<LevelTake> levels;
        SharedList<AudioWave> waves;
        SharedList<LevelTake> inputs;
    };
    UndoShares undoShares_;
    // Recording and saving housekeeping; the epoch of the clock stands for "long ago".
    std::int64_t handMovePending_ = 0;
    // The delayed save; any save of the automation, the quit's included, takes its place.
    QTimer automationSave_;
    // The stored automation or a show's is in place: only then is the automation written.
    bool storedInPlace_ = false;
    WriteOutcomes automationWrites_;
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
    std::uint64_t droppedFrameMovesSeen_ = 0;  // the link's count at the last poll
    bool faderPauseConsole_ = false;
    bool faderPauseKey_ = false;
    bool faderLinkLost_ = false;  // lost since the link was last connected

    // The one writer of the stored automation: declared last, so that it is drained first.
    SerialWriter automationWriter_{"tallowbrook.automation"};
};

}  // namespace tickwell
