/*
 * Answers the Scenes tab's questions about the scene table and carries out its edits to rows,
 * times, delays, names and notes. An edit changes a copy of the row list and hands it to setCues,
 * so sceneTable_.cues is not altered in place here; edits to one row pass through editRow, and
 * those to an existing extra time mostly through editExtraTime. Adding a row, restoring rows or
 * changing a scene number ends with applyConsoleOrder, as each can upset the order. Deleted rows
 * are remembered in deletedRows, from which undoDeleteRow restores them all at once. Methods that
 * show a question look their row up again by id, because the table can change in between.
 */
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// How long an extra time just added stays marked for the Scenes tab to focus.
constexpr std::chrono::seconds newCueTimeHold{1};

// The highest scene a new row counts up to: the last MIDI program.
constexpr std::int64_t newRowSceneLimit = 128;

// The iterator belongs to the vector passed in, so callers search their own copy and compare with
// that copy's end.
std::vector<SceneCue>::iterator findRow(std::vector<SceneCue>& cues, const UUID& id) {
    return std::find_if(cues.begin(), cues.end(), [&](const SceneCue& cue) { return cue.id == id; });
}

// The pointer leads into the list itself and is good only until the list changes; null means no
// row has this id.
const SceneCue* rowWithID(const std::vector<SceneCue>& cues, const UUID& id) {
    const auto found = std::find_if(cues.begin(), cues.end(), [&](const SceneCue& cue) { return cue.id == id; });
    return found == cues.end() ? nullptr : &*found;
}

const CueTime* findTime(const SceneCue& cue, const UUID& id) {
    const std::span<const CueTime> times = cue.extraTimes();
    const auto found = std::find_if(times.begin(), times.end(), [&](const CueTime& time) { return time.id == id; });
    return found == times.end() ? nullptr : &*found;
}

// Keeps an unlisted scene (nullopt) apart from one listed without a name (an empty string).
std::optional<std::string> nameOf(const SceneNames& names, std::int64_t scene) {
    const auto found = names.find(scene);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

// Zero and negative seconds mean no delay and become nullopt, so a stored delay is at least 1 and
// at most SceneCue::maxDelay.
std::optional<std::int64_t> clampedDelay(int seconds) {
    if (seconds <= 0) return std::nullopt;
    return std::min(seconds, SceneCue::maxDelay);
}

std::string deleteText() { return localized<std::string>("Delete", "Kustuta"); }

std::string cancelText() { return localized<std::string>("Cancel", "Katkesta"); }

}  // namespace

// The edit returns whether it changed the row, and only then does setCues get the copy. The result
// here says something else: whether the row was found. An edit that declines still gives true, so
// a caller that must know about a change keeps its own flag, as setScene and addExtraTime do.
template <class Edit>
bool ScenesAndConsole::editRow(const UUID& id, Edit edit) {
    std::vector<SceneCue> cues = sceneTable_.cues;
    const auto row = findRow(cues, id);
    if (row == cues.end()) return false;
    if (!edit(*row)) return true;
    setCues(std::move(cues));
    return true;
}

// Runs inside editRow, so an unknown time id leaves the table untouched but still gives true as
// long as the row exists.
template <class Edit>
bool ScenesAndConsole::editExtraTime(const UUID& row, const UUID& time, Edit edit) {
    return editRow(row, [&](SceneCue& cue) {
        if (!cue.moreTimes) return false;
        const auto found = std::find_if(cue.moreTimes->begin(), cue.moreTimes->end(), [&](const CueTime& t) { return t.id == time; });
        return found != cue.moreTimes->end() && edit(*found);
    });
}

// --- What the Scenes tab reads ---

std::optional<UUID> ScenesAndConsole::liveRowID() const {
    // While the console holds another session, its scene numbers say nothing about these rows, so
    // no row is live.
    if (console_.consoleSessionDiffers) return std::nullopt;
    const SchedulerStatus& status = sceneRecallStatus_.sceneStatus;
    const std::optional<UUID> lastSent = status.lastSent ? std::optional(status.lastSent->id) : std::nullopt;
    // Without a scene reported by the console, the row sent last is the only evidence.
    if (!status.consoleScene) return lastSent;
    const std::int64_t scene = *status.consoleScene;
    const SceneCue* only = nullptr;
    int count = 0;
    // A scene number points to a row only if exactly one row that is not planned carries it. With
    // rows at scenes 4, 7 and 7, console scene 4 picks the first row at once; scene 7 gives a
    // count of 2 and leaves the choice to the last sent row.
    for (const SceneCue& cue : sceneTable_.cues) {
        if (cue.scene != scene || cue.isPlanned(sceneTable_.sceneNames)) continue;
        only = &cue;
        ++count;
    }
    if (count == 1) return only->id;
    // The last sent row settles a tie only if it was for the scene now reported; otherwise the
    // console has moved on and no row is live.
    if (status.lastSent && status.lastSent->scene == scene) return lastSent;
    return std::nullopt;
}

// Counts timed rows only; a planned row without a time shows up in untimedRowCount instead. The
// name counts are built once for the whole pass.
int ScenesAndConsole::plannedRowCount() const {
    const SceneNameCounts names(sceneTable_.sceneNames);
    return static_cast<int>(std::count_if(sceneTable_.cues.begin(), sceneTable_.cues.end(),
                                          [&](const SceneCue& cue) { return cue.hasTime() && cue.isPlanned(names); }));
}

int ScenesAndConsole::markedRowCount() const {
    return static_cast<int>(std::count_if(sceneTable_.cues.begin(), sceneTable_.cues.end(), [](const SceneCue& cue) { return cue.isMarked(); }));
}

int ScenesAndConsole::untimedRowCount() const {
    return static_cast<int>(std::count_if(sceneTable_.cues.begin(), sceneTable_.cues.end(), [](const SceneCue& cue) { return !cue.hasTime(); }));
}

// Any count above zero keeps canArmScenes false.
int ScenesAndConsole::nameProblemCount() const {
    const SceneNameCounts names(sceneTable_.sceneNames);
    return static_cast<int>(std::count_if(sceneTable_.cues.begin(), sceneTable_.cues.end(),
                                          [&](const SceneCue& cue) { return cue.hasNameProblem(names); }));
}

bool ScenesAndConsole::hasTimedRows() const {
    return std::any_of(sceneTable_.cues.begin(), sceneTable_.cues.end(), [](const SceneCue& cue) { return cue.hasTime(); });
}

// Having no destination, or destination 0, does not count as missing. The network destination is
// missing unless the LV1 link is connected, and any other id must be among the MIDI destinations
// present now.
bool ScenesAndConsole::sceneDestinationMissing() const {
    const std::optional<std::int32_t> destination = sceneRecall_.sceneDestination;
    if (!destination || *destination == 0) return false;
    if (*destination == SceneRecallState::networkDestination) return console_.lv1State.phase != LV1LinkState::Phase::connected;
    const std::vector<MIDIDest>& present = hooks_.midiDestinations();
    return std::none_of(present.begin(), present.end(), [&](const MIDIDest& dest) { return dest.id == *destination; });
}

// The first test asks whether a destination is set, not whether it is non-zero, so destination 0
// passes it.
bool ScenesAndConsole::canArmScenes() const {
    return sceneRecall_.sceneDestination && !sceneDestinationMissing() && hasTimedRows() && nameProblemCount() == 0;
}

// Scene 12 named Intro reads "12 (Intro)"; if it is unlisted or its name is empty, it reads "12".
std::string ScenesAndConsole::sceneLabel(std::int64_t scene) const {
    const std::optional<std::string> name = nameOf(sceneTable_.sceneNames, scene);
    const std::string number = std::to_string(scene);
    return name && !name->empty() ? number + " (" + *name + ")" : number;
}

// --- Rows ---

void ScenesAndConsole::addRow(std::optional<Timecode> at) {
    assertMain();
    std::vector<SceneCue> cues = sceneTable_.cues;
    // Points into the local copy, so it must not be used after push_back, which can move the rows.
    const SceneCue* last = cues.empty() ? nullptr : &cues.back();
    const Timecode tc = at.value_or(SceneCue::defaultTime(last != nullptr ? std::optional(last->tc) : std::nullopt));
    // Counts on from the last row: 12 is followed by 13, 128 stays 128, and an empty table starts
    // at 1.
    const std::int64_t scene = last != nullptr ? std::min(last->scene + 1, newRowSceneLimit) : 1;
    SceneCue row(UUID::random(), tc, scene, "");
    row.sceneName = nameOf(sceneTable_.sceneNames, row.scene);
    // A row added after an untimed one is meant to be timed later too.
    if (!at && last != nullptr && !last->hasTime()) row.noTime = true;
    cues.push_back(std::move(row));
    setCues(std::move(cues));
    applyConsoleOrder();
}

void ScenesAndConsole::reorderRows(const std::vector<UUID>& ids) {
    assertMain();
    if (sceneRecall_.scenesArmed) return;
    if (console_.followLV1Order && lv1HasScenes()) return;
    // Comes before the table is read, so the new order is built from the rows as commitRows leaves
    // them.
    hooks_.commitRows();
    const std::vector<SceneCue>& present = sceneTable_.cues;
    // Each row is placed once: a repeated id in the list, or two rows sharing an id, neither
    // doubles nor drops a row.
    std::vector<bool> placed(present.size(), false);
    std::vector<SceneCue> ordered;
    ordered.reserve(present.size());
    for (const UUID& id : ids) {
        for (std::size_t i = 0; i < present.size(); ++i) {
            if (placed[i] || present[i].id != id) continue;
            placed[i] = true;
            ordered.push_back(present[i]);
            break;
        }
    }
    // Rows the list did not name follow in their present order, so an outdated list loses nothing:
    // rows A, B, C with ids C, A become C, A, B.
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (!placed[i]) ordered.push_back(present[i]);
    }
    setCues(std::move(ordered));
}

void ScenesAndConsole::askDeleteRow(const UUID& id) {
    assertMain();
    if (rowWithID(sceneTable_.cues, id) == nullptr) return;
    // With the question turned off the row goes at once; deleteRow does its own commitRows.
    if (!hooks_.confirmRowDelete()) {
        deleteRow(id);
        return;
    }
    hooks_.commitRows();
    // Looked up again, since commitRows can change the list and even remove the row.
    const SceneCue* row = rowWithID(sceneTable_.cues, id);
    if (row == nullptr) return;
    const std::string label = sceneNumberLabel(*row);
    const std::string timePart = row->hasTime() ? ", " + row->tc.text(false) : "";
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized("Delete row " + label + timePart + "?", "Kas kustutan rea " + label + timePart + "?");
    alert.information = localized<std::string>("You can bring it back with Undo or Ctrl+Z.",
                                               "Selle saab tagasi nupust Võta tagasi või Ctrl+Z-ga.");
    alert.buttons = {deleteText(), cancelText()};
    alert.suppression = localized<std::string>("Don't ask again", "Ära enam küsi");
    const Prompts::Answer answer = env_.prompts.alert(alert);
    // Button 0 is Delete, the first in the list. Returning here on Cancel also ignores a ticked
    // "Don't ask again", so the question is turned off only together with a real deletion.
    if (answer.button != 0) return;
    if (answer.suppressed) hooks_.setConfirmRowDelete(false);
    // Passes the id and not the pointer, so a row that vanished while the alert was open is simply
    // not found.
    deleteRow(id);
}

void ScenesAndConsole::deleteRow(const UUID& id) {
    assertMain();
    if (rowWithID(sceneTable_.cues, id) == nullptr) return;
    hooks_.commitRows();
    std::vector<SceneCue> cues = sceneTable_.cues;
    const auto row = findRow(cues, id);
    if (row == cues.end()) return;
    // The index is where the row stood just before this deletion, which undoDeleteRow relies on.
    // The row is moved out, and the emptied element is erased right after.
    SceneTableState::DeletedRow deleted{.index = static_cast<int>(row - cues.begin()), .cue = std::move(*row)};
    cues.erase(row);
    setCues(std::move(cues));
    // Records that the row was deleted by hand, so undo keeps its "new" mark. The id is read here
    // because the next line moves the entry away.
    sceneTable_.handDeleted.insert(deleted.cue.id);
    sceneTable_.deletedRows.push_back(std::move(deleted));
    mark(StateGroup::sceneTable);
    showFiles_.setSessionNotice(std::nullopt);
}

void ScenesAndConsole::undoDeleteRow() {
    assertMain();
    if (sceneTable_.deletedRows.empty()) return;
    hooks_.commitRows();
    std::vector<SceneCue> cues = sceneTable_.cues;
    // Newest first, because each index fits the table as it was just before that deletion.
    // Deleting A and then B from A, B, C stores index 0 twice; undo puts B at 0, then A at 0, and
    // A, B, C is back.
    for (auto entry = sceneTable_.deletedRows.rbegin(); entry != sceneTable_.deletedRows.rend(); ++entry) {
        SceneCue row = entry->cue;
        // Rows that left with their deleted console scene come back without their "new" mark.
        if (!sceneTable_.handDeleted.contains(row.id)) row.markNew.reset();
        // The table may have become shorter since: index 5 with 3 rows becomes 3, which appends. A
        // negative index becomes 0.
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(entry->index, 0)), cues.size());
        cues.insert(cues.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    }
    setCues(std::move(cues));
    sceneTable_.deletedRows.clear();
    sceneTable_.handDeleted.clear();
    mark(StateGroup::sceneTable);
    applyConsoleOrder();
}

void ScenesAndConsole::clearMarks() {
    assertMain();
    hooks_.commitRows();
    std::vector<SceneCue> cues = sceneTable_.cues;
    for (SceneCue& cue : cues) {
        cue.markScene.reset();
        cue.markName.reset();
        cue.markNew.reset();
    }
    setCues(std::move(cues));
    showFiles_.setSessionNotice(std::nullopt);
}

// --- Times ---

void ScenesAndConsole::setTime(const UUID& row, const Timecode& tc) {
    assertMain();
    editRow(row, [&](SceneCue& cue) {
        // An untimed row still holds a tc, so entering that same value is a change: it makes the
        // row timed again.
        if (cue.tc == tc && cue.hasTime()) return false;
        cue.tc = tc;
        cue.noTime.reset();
        return true;
    });
}

// Clears the row's main time. If an extra time is set, the first such one moves up to replace it,
// so the row becomes untimed only when no set time is left.
void ScenesAndConsole::clearTime(const UUID& row) {
    assertMain();
    editRow(row, [](SceneCue& cue) {
        if (!cue.hasTime()) return false;
        std::vector<CueTime> times = cue.moreTimes.value_or(std::vector<CueTime>{});
        const auto timed = std::find_if(times.begin(), times.end(), [](const CueTime& time) { return time.hasTime(); });
        // Extra times that were never set are dropped along with the main time.
        if (timed == times.end()) {
            cue.noTime = true;
            cue.moreTimes.reset();
            return true;
        }
        // With main time 10:00 and extras unset, 11:00 (delay 5) and 12:00, the row becomes 11:00
        // with delay 5 and keeps the extras unset and 12:00. Both values are copied before the
        // erase, which invalidates the iterator.
        cue.tc = timed->tc;
        cue.delay = timed->delay;
        times.erase(timed);
        cue.moreTimes = times.empty() ? std::nullopt : std::optional(std::move(times));
        return true;
    });
}

// Returns the new time's id, or nullopt if scenes are armed or the row is unknown or untimed.
std::optional<UUID> ScenesAndConsole::addExtraTime(const UUID& row, const std::optional<UUID>& after) {
    assertMain();
    if (sceneRecall_.scenesArmed) return std::nullopt;
    const UUID id = UUID::random();
    bool added = false;
    editRow(row, [&](SceneCue& cue) {
        if (!cue.hasTime()) return false;
        std::vector<CueTime> times = cue.moreTimes.value_or(std::vector<CueTime>{});
        const auto previous = after ? std::find_if(times.begin(), times.end(), [&](const CueTime& time) { return time.id == *after; })
                                    : times.end();
        // Without a given time, or with one that is not found, the new time goes first; otherwise
        // right behind it: extras X, Y with X given become X, new, Y.
        const auto at = previous == times.end() ? times.begin() : previous + 1;
        // Starts unset but carries the row's tc as its value; setExtraTime makes it a real time.
        times.insert(at, CueTime{.id = id, .tc = cue.tc, .delay = std::nullopt, .noTime = true});
        cue.moreTimes = std::move(times);
        cue.collapsed.reset();
        added = true;
        return true;
    });
    if (!added) return std::nullopt;
    sceneTable_.newCueTimeID = id;
    mark(StateGroup::sceneTable);
    // A later extra time owns the mark and its own timer clears it.
    QTimer::singleShot(newCueTimeHold, this, [this, id] { settleNewCueTime(id); });
    return id;
}

void ScenesAndConsole::settleNewCueTime(const UUID& time) {
    assertMain();
    if (sceneTable_.newCueTimeID != time) return;
    sceneTable_.newCueTimeID.reset();
    mark(StateGroup::sceneTable);
}

void ScenesAndConsole::setExtraTime(const UUID& row, const UUID& time, const Timecode& tc) {
    assertMain();
    editExtraTime(row, time, [&](CueTime& extra) {
        if (extra.tc == tc && extra.hasTime()) return false;
        extra.tc = tc;
        extra.noTime.reset();
        return true;
    });
}

// Keeps the entry with its tc and delay and only marks it unset; deleteExtraTime is what removes
// it.
void ScenesAndConsole::clearExtraTime(const UUID& row, const UUID& time) {
    assertMain();
    editExtraTime(row, time, [](CueTime& extra) {
        if (!extra.hasTime()) return false;
        extra.noTime = true;
        return true;
    });
}

void ScenesAndConsole::askDeleteExtraTime(const UUID& row, const UUID& time) {
    assertMain();
    if (sceneRecall_.scenesArmed) return;
    const SceneCue* cue = rowWithID(sceneTable_.cues, row);
    if (cue == nullptr || findTime(*cue, time) == nullptr) return;
    hooks_.commitRows();
    // Both pointers are fetched afresh after commitRows, and the label and time are copied into
    // strings before the alert opens.
    cue = rowWithID(sceneTable_.cues, row);
    const CueTime* extra = cue != nullptr ? findTime(*cue, time) : nullptr;
    if (extra == nullptr) return;
    const std::string label = sceneNumberLabel(*cue);
    const std::string tc = extra->tc.text(false);
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized("Delete time " + tc + " from " + label + "?", "Kas kustutan aja " + tc + " realt " + label + "?");
    alert.information = localized<std::string>("The scene is no longer called at this time. The row and its other times stay.",
                                               "Sel ajal stseeni enam ei kutsuta. Rida ja selle teised ajad jäävad alles.");
    alert.buttons = {deleteText(), cancelText()};
    // deleteExtraTime checks the armed state and both ids again, so changes made while the alert
    // was open are respected.
    if (env_.prompts.alert(alert).button == 0) deleteExtraTime(row, time);
}

void ScenesAndConsole::deleteExtraTime(const UUID& row, const UUID& time) {
    assertMain();
    if (sceneRecall_.scenesArmed) return;
    editRow(row, [&](SceneCue& cue) {
        if (!cue.moreTimes) return false;
        std::vector<CueTime>& times = *cue.moreTimes;
        if (std::erase_if(times, [&](const CueTime& extra) { return extra.id == time; }) == 0) return false;
        // An empty list is stored as nullopt, and the folded state goes with it, as nothing is
        // left to fold.
        if (times.empty()) {
            cue.moreTimes.reset();
            cue.collapsed.reset();
        }
        return true;
    });
}

// Without a time id the delay of the row's main time is set, otherwise that of the given extra
// time.
void ScenesAndConsole::setDelay(const UUID& row, const std::optional<UUID>& time, int seconds) {
    assertMain();
    const std::optional<std::int64_t> delay = clampedDelay(seconds);
    const auto set = [&](std::optional<std::int64_t>& field) {
        // Compares the clamped value, so -3 on a field without a delay changes nothing, nor does a
        // value above the maximum on one already at it.
        if (field == delay) return false;
        field = delay;
        return true;
    };
    if (time) {
        editExtraTime(row, *time, [&](CueTime& extra) { return set(extra.delay); });
    } else {
        editRow(row, [&](SceneCue& cue) { return set(cue.delay); });
    }
}

void ScenesAndConsole::toggleMoreTimes(const UUID& row) {
    assertMain();
    editRow(row, [](SceneCue& cue) {
        // Writes true or nullopt, never false; a false found here would count as unfolded and
        // become true.
        cue.collapsed = cue.collapsed == true ? std::nullopt : std::optional(true);
        return true;
    });
}

// --- Scene number, names and note ---

void ScenesAndConsole::setScene(const UUID& row, std::int64_t scene) {
    assertMain();
    bool changed = false;
    editRow(row, [&](SceneCue& cue) {
        if (cue.scene == scene) return false;
        cue.scene = scene;
        // Both names belong to the old number: the console's name is looked up anew, and a custom
        // name is dropped.
        cue.sceneName = nameOf(sceneTable_.sceneNames, scene);
        cue.customName.reset();
        changed = true;
        return true;
    });
    // Needed because editRow also gives true when the number stayed the same.
    if (!changed) return;
    showFiles_.setSessionNotice(std::nullopt);
    applyConsoleOrder();
}

void ScenesAndConsole::setCustomName(const UUID& row, const std::string& name) {
    assertMain();
    editRow(row, [&](SceneCue& cue) {
        // An empty text or the console's own name means no custom name. With console name Intro,
        // typing Intro stores nullopt and typing Intro 2 stores that text.
        const std::optional<std::string> custom = name.empty() || cue.sceneName == name ? std::nullopt : std::optional(name);
        if (cue.customName == custom) return false;
        cue.customName = custom;
        return true;
    });
}

void ScenesAndConsole::setNote(const UUID& row, const std::string& note) {
    assertMain();
    editRow(row, [&](SceneCue& cue) {
        if (cue.note == note) return false;
        cue.note = note;
        return true;
    });
}

}  // namespace tickwell
