#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controller/ConsoleState.hpp"
#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/SceneRecallState.hpp"
#include "app/controller/SceneRecallStatus.hpp"
#include "app/controller/SceneTableState.hpp"
#include "app/controller/StateGroup.hpp"
#include "audio/MIDIDest.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

class LV1Link;
class MIDIOutput;
class ShowFiles;

// The Controller's area of the scenes and the console: the consoles found and the chosen one,
// the scene target, the show's scene table and its edits, arming and sending, the console link's
// states handled in order with the session check and the reconcile alert, fill times and scene
// import.
//
// The Controller owns it after the engine objects it drives and publishes its state under the
// groups sceneTable, sceneRecall, sceneRecallStatus and console. Main thread only.
class ScenesAndConsole : public QObject {
    Q_OBJECT

public:
    // The engine objects, owned by the Controller and outliving this area.
    struct Engines {
        LV1Link& lv1;
        // The scene scheduler and the scene output.
        MIDIOutput& midi;
    };
    // What the area needs of the Controller around it.
    struct Hooks {
        std::function<void(StateGroup)> mark;
        // What the fader timeline draws changed.
        std::function<void()> timelineChanged;
        // The scene target is stored with the sixteen input and output settings; a MIDI
        // destination chosen for it may be gone from the MIDI setup.
        std::function<void()> saveSettings;
        std::function<const std::vector<MIDIDest>&()> midiDestinations;
        // Commits the text fields being typed, before the table is read whole.
        std::function<void()> commitRows;
        // While the show must not be replaced or rewritten: says so and answers true.
        std::function<bool()> blockIfLive;
        // The row deletion's question and its "Don't ask again".
        std::function<bool()> confirmRowDelete;
        std::function<void(bool)> setConfirmRowDelete;
        // The fader side: whether automation is on, the fader link pointed at the chosen console
        // again, and what it does when the console loads another session.
        std::function<bool()> faderAutomationOn;
        std::function<void()> applyFaderMode;
        std::function<void()> consoleSessionChanged;
    };

    ScenesAndConsole(ControllerEnvironment& environment, Engines engines, ShowFiles& showFiles, Hooks hooks);

    const SceneTableState& sceneTableState() const { return sceneTable_; }
    const SceneRecallState& sceneRecallState() const { return sceneRecall_; }
    const SceneRecallStatus& sceneRecallStatus() const { return sceneRecallStatus_; }
    const ConsoleState& consoleState() const { return console_; }

    // --- Start-up, the poll and the engines' callbacks, run by the Controller in its order ---
    // The scene target as stored, or the demonstration's.
    void restoreSceneTarget();
    void restoreConsoleSettings();
    // Rows that do not decode are dropped, not the table; demonstration mode has its own show.
    void restoreSceneTable();
    // The stored scene names and session name; in demonstration mode, those of the console
    // session file that TB_SESSION names.
    void restoreSceneNames();
    // The console link's lists of consoles, states and current scene reach the area.
    void watchConsoleLink();
    // The scheduler's recalls over the network go to the console link, which also says whether
    // it can take them.
    void connectSceneRecall();
    // Hands the scene target to the MIDI output again (after a change of the MIDI setup).
    void applySceneDestination();
    // Copies the scheduler's status and the console's feedback, and logs recalls that the link's
    // full queue refused (the scheduler offers them as the catch-up); 30 times a second.
    void refreshSceneStatus();
    // Notes time code running since the scenes were armed.
    void snapshotApplied(const EngineSnapshot& snapshot);

    // --- A show put in place (the Controller gathers and puts what a show holds) ---
    // A new show: row edits begun before are dropped and no undo brings back the old rows.
    void beginReplacement();
    // An opened show meets the console: the session check when a connected console has a scene
    // list, else the table follows the console.
    void handOverOpenedShow();
    // Makes the table follow the connected console's list (the reconcile alert in its
    // differences wording); nothing unless connected with a list.
    void syncToConsole(bool offerMissing);

    // --- The scene target: each set, changed or not, stores all sixteen input and output settings ---
    void setSceneDestination(std::optional<std::int32_t> destination);
    void setSceneChannel(int channel);

    // --- Scene table, console choice and session ---
    // Stores the table (outside demonstration mode), recomputes the rows that fire together and
    // raises the timeline revision.
    void setCues(std::vector<SceneCue> cues);
    // Scene names and their reaction: the scheduler's rows and the timeline.
    void setSceneNames(SceneNames names);
    // Stores the scene names and the session name they came from.
    void saveSceneNames();
    void setLv1Nicknames(std::map<std::string, std::string> nicknames);
    // Stores the chosen console with its name and key, as far as they are known.
    void saveConsoleChoice();
    // When the choice changed: stores it with the adapter's name and hands it to the link.
    void setLv1Interface(std::optional<std::string> id);
    void setFollowLV1Order(bool follow);
    void setShowSessionID(std::optional<std::string> id);
    // The consoles found on the network, from the console link.
    void updateConsoles(std::vector<LV1Console> consoles);
    // The key by which a console is found again: its first MAC address, else its id.
    static std::string consoleKey(const LV1Console& console);

    // --- Scene recall and the console choice ---
    // Arms or disarms the scene scheduler. Disarming while the console runs another session
    // than the show's runs the held-back session check on the next turn of the event loop.
    void setScenesArmed(bool armed);
    // The row's scene goes out at once, past the scheduler (a row's send button, the catch-up
    // banner); the output marks it as sent only when it went out.
    void sendSceneNow(const SceneCue& cue);
    // The recall waiting out its delay is not sent.
    void cancelDelayedRecall();
    // Stored, handed to the console link and to the fader link. A console the engineer chose
    // (not a restarted one followed by the area) offers its missing scenes as rows with its
    // next scene list.
    void setLv1ConsoleID(std::optional<std::string> id);
    // Trimmed; empty, or the console's own name, removes the console's nickname.
    void setNickname(const std::string& text, const LV1Console& console);
    // Re-reads the usable network adapters; a list that did not change is not published again.
    void refreshAdapters();
    // With followLV1Order and a connected console's list, puts the rows in the console's order;
    // rows already in that order are not rewritten.
    void applyConsoleOrder();
    // The session bar's keep button: the show belongs to the console's session from now on.
    void keepShowForSession();
    // The console session label the engineer turned the session offer down for; an empty,
    // unsaved table is not offered shows again for the same label.
    void setDeclinedSession(std::optional<std::string> label);
    // The session offer's commands: a new show from the console's scenes (the offer comes back
    // when that is refused), and one of the offered shows opened.
    void newShowFromConsole();
    void openOfferedShow(const std::filesystem::path& path);

    // Derived for the views.
    // Connected and the console's scene list is known.
    bool lv1HasScenes() const;
    // Connected to a console that runs another session than the show's, with no offer to show.
    bool showsSessionMismatch() const;
    // The chosen adapter is not among the usable ones.
    bool lv1InterfaceMissing() const;
    // The console's nickname, else its name.
    std::string displayName(const LV1Console& console) const;
    // How to name the chosen console while it is not found; none when it is found or none is
    // chosen.
    std::optional<std::string> offlineConsoleName() const;
    std::optional<std::string> chosenConsoleName() const;
    // The console's name with the marker of a live list: what `sessionName` holds after a list
    // was taken from the console.
    std::string liveConsoleLabel() const;
    // The remembered name of the chosen adapter.
    const std::optional<std::string>& lv1InterfaceName() const { return lv1InterfaceName_; }
    // The console's session id (or "-") and the number of its scenes, joined by "/".
    std::string consoleSessionLabel() const;

    // --- The console's scene lists ---
    // Every state of the console link comes here. The first scene list of a connection passes
    // the session check and the reconcile alert; later ones are carried into the rows at once. A
    // state that arrives while one is being handled, or while the reconcile alert is open (its
    // modal loop delivers the link's callbacks), waits and is handled after it, in order.
    void handleSceneList(const LV1LinkState& state);
    // Rebinds the rows by name and binds the table to `list`, which came from `label`.
    void adoptConsoleList(const SceneNames& list, std::string label);
    // Rows named after deleted scenes leave the table: untimed ones always, timed ones unless
    // `keepTimed`; with `remember` the timed ones wait in `deletedRows` for their scene's return.
    void removeRowsOfDeletedScenes(const std::set<std::string>& names, bool keepTimed, bool remember);

    // --- Scene table editing ---
    // What the Scenes tab reads of the table. The row the console is showing: none while the
    // console runs another session; else the one unplanned row of the console's current scene,
    // or the row last sent when the console has not said or when that does not settle it.
    std::optional<UUID> liveRowID() const;
    // Timed rows bound to a name the console does not have.
    int plannedRowCount() const;
    int markedRowCount() const;
    int untimedRowCount() const;
    // Rows bound to a name the console uses for several scenes.
    int nameProblemCount() const;
    bool hasTimedRows() const;
    // A scene destination is chosen and cannot be reached now (a MIDI port gone, or the console
    // link not connected); our own port is never missing.
    bool sceneDestinationMissing() const;
    bool canArmScenes() const;
    // "7 (Verse)", or "7" when the console has no name for scene 7.
    std::string sceneLabel(std::int64_t scene) const;

    // The Scenes tab's edits. Each finds its row (and extra time) by id and does nothing without
    // one; it writes a changed copy of the table through setCues(), and nothing when the value is
    // already there. Values are used as given: the tab checks what is typed. The ones that can
    // move rows or extra times under a running show are refused while scenes are armed:
    // reorderRows, addExtraTime, askDeleteExtraTime and deleteExtraTime.
    // Without `at`, two seconds into the hour after the last row (untimed after an untimed
    // last row); the scene after the last row's, at most 128.
    void addRow(std::optional<Timecode> at);
    // The listed rows first, in the given order, then every other row in its present order;
    // every row stays exactly once. Refused too while the order follows the console's list.
    void reorderRows(const std::vector<UUID>& ids);
    // Deletes after asking (unless asking was switched off), with "Don't ask again".
    void askDeleteRow(const UUID& row);
    // Keeps the row on the undo stack.
    void deleteRow(const UUID& row);
    // Brings back every deleted row, newest first, each at its former place (or at the end).
    void undoDeleteRow();
    // The deleted rows are let go: no undo brings them back.
    void forgetDeletedRows();
    void clearMarks();
    void setTime(const UUID& row, const Timecode& tc);
    // The first timed extra time becomes the row's time (with its delay); without one the row
    // becomes untimed and its untimed extra times go.
    void clearTime(const UUID& row);
    // A new untimed extra time at the row's time, after `after` or first; its id, for the tab to
    // focus, is held in newCueTimeID for one second.
    std::optional<UUID> addExtraTime(const UUID& row, const std::optional<UUID>& after);
    // The extra time's field committed: it no longer waits for the focus.
    void settleNewCueTime(const UUID& time);
    void setExtraTime(const UUID& row, const UUID& time, const Timecode& tc);
    void clearExtraTime(const UUID& row, const UUID& time);
    void askDeleteExtraTime(const UUID& row, const UUID& time);
    void deleteExtraTime(const UUID& row, const UUID& time);
    // The row's delay, or its extra time's; 0 or less removes it, more than 60 s is 60 s.
    void setDelay(const UUID& row, const std::optional<UUID>& time, int seconds);
    void toggleMoreTimes(const UUID& row);
    // Takes the console's name for the new number and drops the custom name.
    void setScene(const UUID& row, std::int64_t scene);
    // Empty, or the row's console name, stores no custom name.
    void setCustomName(const UUID& row, const std::string& name);
    void setNote(const UUID& row, const std::string& note);

    // --- Fill times and scene import (both refused while live) ---
    // The fill-times dialog's last texts; stored in every mode.
    struct FillTimeTexts {
        std::string first;
        std::string step;
    };

    FillTimeTexts fillTimeTexts() const;
    void setFillTimeTexts(const FillTimeTexts& texts);
    // Asks for a first time and a step and gives the untimed rows times in table order.
    void fillTimes();
    // Re-binds the rows by name to the console's live list, or, without one, to the scene names
    // of a session file the engineer chooses.
    void importScenes();

Q_SIGNALS:
    // The Controller's report of each turn, for the area's views: its own groups among every
    // other one that changed.
    void changed(tickwell::StateGroups groups);

private:
    void assertMain() const;
    void mark(StateGroup group) { hooks_.mark(group); }
    // Whether settings and show data are written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // A part of the scene target was set: marked, stored with the other settings and applied.
    void sceneTargetSet();
    void restoreDemoSceneTable();
    // TB_SESSION: the scene names of a console session file replace the demonstration's.
    void applySessionSwitch();
    // Hands the rows that can be sent (those not planned under the scene names), in table order,
    // to the scene scheduler.
    void updateSchedulerCues();
    void connectChosenConsole();
    // A chosen console that is no longer listed may have restarted under a new id.
    void followRestartedConsole(const std::vector<LV1Console>& consoles);
    // A show without a session takes the connected console's.
    void adoptConsoleSessionID();
    void setConsoleSessionDiffers(bool differs);
    void setSessionOffer(std::optional<SessionOffer> offer);
    // The steps of handleSceneList for one state.
    void handleLinkState(const LV1LinkState& state);
    void handleLiveList(const SceneNames& list, const std::string& label);
    // Handles the held link states in order, unless one is being handled or an alert is open.
    void releaseLinkStates();
    // True when the list must not be reconciled now: the console's session is another one, or
    // known shows are offered for an empty, unsaved table.
    bool checkSession(const SceneNames& list);
    // Remembered shows that fit the console's session, best first, at most five; the current
    // show's file and files that no longer exist are left out.
    std::vector<std::filesystem::path> knownShowCandidates(const std::set<std::string>& consoleNames) const;
    // Carries `list` into the table after asking the engineer about deleted scenes under timed
    // rows, renamed scenes and rows that change number; while armed, takes the safe choices
    // without asking. `differences`: the table was just replaced or kept by the engineer.
    void showReconcile(const SceneNames& list, bool differences);
    // Rows removed because their scene was deleted on the console come back when a list has
    // their name again (never rows deleted by hand).
    void restoreReturnedRows(const SceneNames& list);
    // An untimed, marked row for each scene number, named from the scene names.
    void appendNewSceneRows(const std::vector<std::int64_t>& numbers);
    // Offers a row for each named scene up to 128 that no row names (asks unless the table is
    // empty).
    void offerMissingScenes();
    void logSync(const std::string& message) const;
    // Scene table editing: `edit` changes a copy of the row (or of its extra time) and answers
    // whether it changed anything; the table is written back only then. False without the row.
    template <class Edit>
    bool editRow(const UUID& id, Edit edit);
    template <class Edit>
    bool editExtraTime(const UUID& row, const UUID& time, Edit edit);

    ControllerEnvironment& env_;
    LV1Link& lv1_;
    MIDIOutput& midi_;
    ShowFiles& showFiles_;
    Hooks hooks_;

    SceneTableState sceneTable_;
    SceneRecallState sceneRecall_;
    SceneRecallStatus sceneRecallStatus_;
    ConsoleState console_;

    // Working state that no view observes: the console link.
    bool followingRestart_ = false;
    std::optional<std::string> lv1ConsoleName_;
    std::optional<std::string> lv1ConsoleKey_;
    std::optional<std::string> lv1InterfaceName_;
    bool offerRowsOnNextList_ = false;
    bool liveSynced_ = false;
    std::uint64_t refusedRecallsSeen_ = 0;  // the link's count at the last poll
    std::optional<std::string> declinedSession_;
    std::optional<std::string> seenConsoleSession_;
    int linkStateHolds_ = 0;  // a link state is being handled or the reconcile alert is open
    std::deque<LV1LinkState> heldLinkStates_;
};

}  // namespace tickwell
