/*
 * Checks how the controller's scene table changes under hand edits, which questions it asks first
 * and what it reports about the rows. A test puts a known table into the controller, makes one or
 * more edits and compares the live table with a copy altered by hand, often with the timeline
 * revision as proof that a refused or empty edit wrote nothing. Dialogs are scripted: answers are
 * queued before the edit, and the alerts shown are read afterwards. Tables of three sizes share
 * one target row, so an edit is also tried where its row is absent. The last tests stub the
 * console link to find which row counts as live.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"

namespace tickwell {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stand outside it. With it a failed comparison of rows shows their
// JSON instead of raw bytes.
void PrintTo(const SceneCue& cue, std::ostream* out) { *out << nlohmann::json(cue).dump(); }

namespace {

// The gaps matter: 2 has no name, nor has anything above 6. Tests use 2, 7 and 9 as numbers
// without a name and put a second holder of a name on free numbers. Filling a gap would change
// what they expect.
const SceneNames consoleNames{{1, "Opener"}, {3, "Verse"}, {4, "Bridge"}, {5, "Finale"}, {6, "Encore"}};

// The row that every single-row edit works on: timed, bound to "Verse", with an untimed extra
// time (delay 4 s) before a timed one (delay 5 s).
struct Target {
    // The ids are drawn once per Target, so cue() can be called again and gives an equal row, and
    // a test can name the row and its extra times without reading them from the table.
    UUID row = UUID::random();
    UUID untimedTime = UUID::random();
    UUID timedTime = UUID::random();

    SceneCue cue() const {
        SceneCue verse(row, {1, 0, 2, 0}, 3, "", "Verse");
        // The order is deliberate: code that promotes an extra time has to pass over the untimed
        // one at index 0 and take index 1. The different delays, 4 and 5, show which of the two
        // was taken.
        verse.moreTimes = std::vector<CueTime>{
            {.id = untimedTime, .tc = {1, 10, 0, 0}, .delay = 4, .noTime = true},
            {.id = timedTime, .tc = {1, 20, 0, 0}, .delay = 5, .noTime = std::nullopt},
        };
        return verse;
    }
};

// An answer with the button pressed, and "Don't ask again" as ticked.
Prompts::Answer pressed(std::size_t button, bool suppressed = false) {
    return Prompts::Answer{.button = button, .suppressed = suppressed, .checks = {}, .fields = {}};
}

// The table sizes an edit is tried on. In the empty one the target's id is unknown, so edits of
// that row must do nothing there.
enum class Shape { empty, oneRow, full };

const char* nameOf(Shape shape) {
    switch (shape) {
        case Shape::empty: return "empty table";
        case Shape::oneRow: return "one-row table";
        case Shape::full: return "full table";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new shape is left out.
    return "";
}

// The empty table does not hold the target; the full one holds it second of five rows.
std::vector<SceneCue> tableOf(Shape shape, const Target& target) {
    if (shape == Shape::empty) return {};
    if (shape == Shape::oneRow) return {target.cue()};
    // The ids of the rows around the target are drawn anew on each call. Two full tables therefore
    // do not compare equal, and a test has to keep the one it handed to the controller.
    SceneCue untimed(UUID::random(), {1, 0, 0, 0}, 4, "fill in", "Bridge");
    untimed.noTime = true;
    SceneCue marked(UUID::random(), {3, 0, 0, 0}, 5, "", "Finale", "Big end");
    marked.markNew = true;
    // Two kinds of mark on one row, so that a count of marked rows can be told from a count of
    // marks.
    marked.markScene = 2;
    // The last row is timed at 04:00 with scene 6; a row added after it is expected at 05:00:02:00
    // with scene 7, which has no name.
    return {SceneCue(UUID::random(), {0, 30, 0, 0}, 1, "doors", "Opener"), target.cue(), untimed, marked,
            SceneCue(UUID::random(), {4, 0, 0, 0}, 6, "", "Encore")};
}

constexpr Shape shapes[] = {Shape::empty, Shape::oneRow, Shape::full};

std::vector<UUID> idsOf(const std::vector<SceneCue>& cues) {
    std::vector<UUID> ids;
    for (const SceneCue& cue : cues) ids.push_back(cue.id);
    return ids;
}

// Gives the tests a controller that already knows the console's names, the target row, and short
// ways to set a table and queue a dialog answer. GoogleTest builds a new fixture for each test, so
// no table, answer or id carries over from one test to the next.
class ControllerSceneEditing : public testkit::ControllerFixture {
protected:
    Controller& c = makeController();
    Target target;

    // The names are adopted before any table is set, so that rows added or renumbered later can
    // take their names from the list.
    ControllerSceneEditing() { c.scenes().adoptConsoleList(consoleNames, "Gala"); }

    // A reference to the controller's own table, so it shows later edits. To keep the state before
    // an edit, copy it into a vector.
    const std::vector<SceneCue>& cues() const { return c.scenes().sceneTableState().cues; }
    // Replaces the table and returns the live one by reference. Callers that compare afterwards
    // take the result by value, as in "expected = use(shape)"; a reference would change along with
    // the edit.
    const std::vector<SceneCue>& use(Shape shape) {
        c.scenes().setCues(tableOf(shape, target));
        return cues();
    }
    // Queue one answer for each dialog expected, in the order they will open. In the delete
    // questions 0 is Delete and 1 is Cancel.
    void answer(std::size_t button) { prompts.answers.push_back(pressed(button)); }
};

// --- One row changed in place ---

struct RowEdit {
    const char* name;
    // Gets the Target as an argument because its ids are random and belong to the running test,
    // while the list of edits is built once for the whole program.
    std::function<void(Controller&, const Target&)> edit;
    // What becomes of the target row; none when nothing may be written.
    std::function<void(SceneCue&)> expected;
};

// Each entry runs on a fresh table of each shape, so entries do not build on one another. A
// nullptr in the last place makes an empty function: the edit must then leave both the table and
// the revision alone.
const RowEdit rowEdits[] = {
    {"a new main time", [](Controller& c, const Target& t) { c.scenes().setTime(t.row, {2, 0, 0, 0}); },
     [](SceneCue& row) { row.tc = {2, 0, 0, 0}; }},
    {"the main time it has", [](Controller& c, const Target& t) { c.scenes().setTime(t.row, {1, 0, 2, 0}); }, nullptr},
    {"clearing the main time promotes the first timed extra time with its delay",
     [](Controller& c, const Target& t) { c.scenes().clearTime(t.row); },
     [](SceneCue& row) {
         // The untimed extra time at index 0 is skipped. The one at index 1 gives the row its time
         // 01:20:00:00 and its delay of 5 s, then leaves the list, so it is not called twice.
         row.tc = {1, 20, 0, 0};
         row.delay = 5;
         row.moreTimes->pop_back();
     }},
    {"an extra time given a time", [](Controller& c, const Target& t) { c.scenes().setExtraTime(t.row, t.untimedTime, {1, 15, 0, 0}); },
     [](SceneCue& row) {
         row.moreTimes->at(0).tc = {1, 15, 0, 0};
         // Reset rather than set to false: an empty optional and one holding false are not equal,
         // and the rows are compared as a whole.
         row.moreTimes->at(0).noTime.reset();
     }},
    {"an extra time given the time it has", [](Controller& c, const Target& t) { c.scenes().setExtraTime(t.row, t.timedTime, {1, 20, 0, 0}); },
     nullptr},
    {"an extra time the row does not hold", [](Controller& c, const Target& t) { c.scenes().setExtraTime(t.row, UUID::random(), {1, 15, 0, 0}); },
     nullptr},
    {"an extra time cleared", [](Controller& c, const Target& t) { c.scenes().clearExtraTime(t.row, t.timedTime); },
     [](SceneCue& row) { row.moreTimes->at(1).noTime = true; }},
    {"an untimed extra time cleared", [](Controller& c, const Target& t) { c.scenes().clearExtraTime(t.row, t.untimedTime); }, nullptr},
    {"an extra time deleted", [](Controller& c, const Target& t) { c.scenes().deleteExtraTime(t.row, t.timedTime); },
     [](SceneCue& row) { row.moreTimes->pop_back(); }},
    {"an extra time the row does not hold deleted", [](Controller& c, const Target& t) { c.scenes().deleteExtraTime(t.row, UUID::random()); },
     nullptr},
    {"a row delay of 75 s", [](Controller& c, const Target& t) { c.scenes().setDelay(t.row, std::nullopt, 75); },
     [](SceneCue& row) { row.delay = 60; }},
    {"a row delay of 12 s", [](Controller& c, const Target& t) { c.scenes().setDelay(t.row, std::nullopt, 12); },
     [](SceneCue& row) { row.delay = 12; }},
    {"a negative row delay where there is none", [](Controller& c, const Target& t) { c.scenes().setDelay(t.row, std::nullopt, -3); },
     nullptr},
    {"an extra time's delay of 0", [](Controller& c, const Target& t) { c.scenes().setDelay(t.row, t.untimedTime, 0); },
     [](SceneCue& row) { row.moreTimes->at(0).delay.reset(); }},
    {"an extra time's delay as it is", [](Controller& c, const Target& t) { c.scenes().setDelay(t.row, t.timedTime, 5); }, nullptr},
    {"folding the extra times", [](Controller& c, const Target& t) { c.scenes().toggleMoreTimes(t.row); },
     [](SceneCue& row) { row.collapsed = true; }},
    {"another scene number", [](Controller& c, const Target& t) { c.scenes().setScene(t.row, 4); },
     [](SceneCue& row) {
         // The name follows the number: 4 is "Bridge" in the console's list. Leaving "Verse" would
         // bind the row to a scene other than its number says.
         row.scene = 4;
         row.sceneName = "Bridge";
     }},
    {"a scene number the console has no name for", [](Controller& c, const Target& t) { c.scenes().setScene(t.row, 9); },
     [](SceneCue& row) {
         row.scene = 9;
         // The list has no scene 9, so the old name must go rather than stay beside a number it
         // does not belong to.
         row.sceneName.reset();
     }},
    {"the scene number it has", [](Controller& c, const Target& t) { c.scenes().setScene(t.row, 3); }, nullptr},
    {"a custom name", [](Controller& c, const Target& t) { c.scenes().setCustomName(t.row, "Second verse"); },
     [](SceneCue& row) { row.customName = "Second verse"; }},
    {"a custom name equal to the scene name", [](Controller& c, const Target& t) { c.scenes().setCustomName(t.row, "Verse"); }, nullptr},
    {"an empty custom name", [](Controller& c, const Target& t) { c.scenes().setCustomName(t.row, ""); }, nullptr},
    {"a note", [](Controller& c, const Target& t) { c.scenes().setNote(t.row, "key change"); }, [](SceneCue& row) { row.note = "key change"; }},
    {"the note it has", [](Controller& c, const Target& t) { c.scenes().setNote(t.row, ""); }, nullptr},
};

// Runs every edit on every shape. Comparing the whole table, not just the target, catches an edit
// that spills over into another row.
TEST_F(ControllerSceneEditing, ChangesOnlyTheRowItIsGivenAndWritesOnlyAChange) {
    for (const Shape shape : shapes) {
        for (const RowEdit& edit : rowEdits) {
            SCOPED_TRACE(std::string(nameOf(shape)) + ": " + edit.name);
            std::vector<SceneCue> expected = use(shape);
            // In the empty table even an edit that would change the row has nothing to act on, so
            // neither the table nor the revision may change.
            const bool held = shape != Shape::empty;
            // The target is second of five rows in the full table and alone in the one-row table.
            // Change this index together with tableOf.
            if (held && edit.expected) edit.expected(expected[shape == Shape::full ? 1 : 0]);
            const auto rev = c.timelineRev();
            edit.edit(c, target);
            EXPECT_EQ(cues(), expected);
            // Asks only whether the revision moved, not by how much, so an edit may raise it more
            // than once.
            EXPECT_EQ(c.timelineRev() != rev, held && edit.expected != nullptr);
        }
    }
}

TEST_F(ControllerSceneEditing, ASceneNumberDropsTheCustomNameAndTheNotice) {
    SceneCue named = target.cue();
    named.customName = "Second verse";
    c.scenes().setCues({named});
    c.scenes().adoptConsoleList({{2, "Verse"}, {5, "Finale"}}, "Gala");  // moves the row: a notice
    ASSERT_TRUE(c.showState().sessionNotice);
    // The row stands at 2 after the new list, so 5 is a real change. Giving it the number it
    // already has would write nothing.
    c.scenes().setScene(target.row, 5);
    EXPECT_EQ(cues()[0].sceneName, "Finale");
    EXPECT_FALSE(cues()[0].customName);
    EXPECT_FALSE(c.showState().sessionNotice);
}

TEST_F(ControllerSceneEditing, ClearingTheTimeOfARowWithOnlyUntimedExtraTimesMakesItUntimed) {
    SceneCue row = target.cue();
    // With both extra times untimed there is none to promote, so the row itself has to become
    // untimed.
    row.moreTimes->at(1).noTime = true;
    SceneCue untimed = row;
    // The copy needs its own id; otherwise clearing it further down would address the first row.
    untimed.id = UUID::random();
    untimed.noTime = true;
    c.scenes().setCues({row, untimed});
    c.scenes().clearTime(row.id);
    EXPECT_EQ(cues()[0].noTime, true);
    // The untimed extra times go with the main time, while the time itself stays stored under the
    // flag.
    EXPECT_FALSE(cues()[0].moreTimes);
    EXPECT_EQ(cues()[0].tc, row.tc);
    // An untimed row is left as it is, extra times and all.
    const auto rev = c.timelineRev();
    c.scenes().clearTime(untimed.id);
    EXPECT_EQ(cues()[1], untimed);
    EXPECT_EQ(c.timelineRev(), rev);
}

TEST_F(ControllerSceneEditing, DeletingTheLastExtraTimeShowsTheRowExpanded) {
    SceneCue row = target.cue();
    // Leaves the untimed extra time alone in the list, so that the deletion below empties it while
    // the row is folded.
    row.moreTimes->pop_back();
    row.collapsed = true;
    c.scenes().setCues({row});
    c.scenes().deleteExtraTime(row.id, target.untimedTime);
    EXPECT_FALSE(cues()[0].moreTimes);
    EXPECT_FALSE(cues()[0].collapsed);
    // With no extra times left to fold, two toggles must still end unfolded.
    c.scenes().toggleMoreTimes(row.id);
    c.scenes().toggleMoreTimes(row.id);
    EXPECT_FALSE(cues()[0].collapsed);
}

// --- Adding rows ---

struct AddCase {
    const char* name;
    // Set as the whole table before the row is added; the last row in it is the one the new row is
    // worked out from.
    std::vector<SceneCue> table;
    // With no time given, addRow works one out from the last row. A given time is taken as it is,
    // even when it lies before the last row's.
    std::optional<Timecode> at;
    Timecode tc;
    std::int64_t scene;
    std::optional<std::string> sceneName;
    bool untimed;
};

// A row without a scene name or extra times, for cases where just the time, the number and the
// untimed flag count.
SceneCue plain(Timecode tc, std::int64_t scene, bool untimed = false) {
    SceneCue cue(UUID::random(), tc, scene, "");
    if (untimed) cue.noTime = true;
    return cue;
}

TEST_F(ControllerSceneEditing, AddsARowAfterTheLastOne) {
    // Without a given time the new row gets the hour after the last row's, at 2 seconds past, and
    // the next scene number. After 01:00:02:00 with scene 3 that is 02:00:02:00 with scene 4,
    // "Bridge". The hour wraps, 23 to 0, and the number stops at 128, so both 128 and 500 lead to
    // 128. On an empty table it starts at 01:00:02:00 with scene 1. An untimed last row makes the
    // new one untimed unless a time is given.
    const AddCase cases[] = {
        {"empty table", {}, std::nullopt, {1, 0, 2, 0}, 1, "Opener", false},
        {"one row", tableOf(Shape::oneRow, target), std::nullopt, {2, 0, 2, 0}, 4, "Bridge", false},
        {"full table", tableOf(Shape::full, target), std::nullopt, {5, 0, 2, 0}, 7, std::nullopt, false},
        {"a given time", tableOf(Shape::oneRow, target), Timecode{0, 5, 0, 0}, {0, 5, 0, 0}, 4, "Bridge", false},
        {"after 23:10 the next day's first hour", {plain({23, 10, 0, 0}, 2)}, std::nullopt, {0, 0, 2, 0}, 3, "Verse", false},
        {"after scene 128 scene 128 again", {plain({5, 0, 0, 0}, 128)}, std::nullopt, {6, 0, 2, 0}, 128, std::nullopt, false},
        {"after scene 500 scene 128", {plain({5, 0, 0, 0}, 500)}, std::nullopt, {6, 0, 2, 0}, 128, std::nullopt, false},
        {"after an untimed row an untimed one", {plain({5, 0, 0, 0}, 4, true)}, std::nullopt, {6, 0, 2, 0}, 5, "Finale", true},
        {"after an untimed row a given time is kept", {plain({5, 0, 0, 0}, 4, true)}, Timecode{7, 0, 0, 0}, {7, 0, 0, 0}, 5,
         "Finale", false},
    };
    for (const AddCase& test : cases) {
        SCOPED_TRACE(test.name);
        c.scenes().setCues(test.table);
        c.scenes().addRow(test.at);
        // Must be an ASSERT: the comparison on the next line walks the old table's length through
        // the live one and would run past its end if rows were missing.
        ASSERT_EQ(cues().size(), test.table.size() + 1);
        EXPECT_TRUE(std::equal(test.table.begin(), test.table.end(), cues().begin()));
        const SceneCue& added = cues().back();
        EXPECT_EQ(added.tc, test.tc);
        EXPECT_EQ(added.scene, test.scene);
        EXPECT_EQ(added.sceneName, test.sceneName);
        EXPECT_EQ(added.noTime == true, test.untimed);
        EXPECT_EQ(added.note, "");
        // Nothing but the time, number, name and untimed flag is taken from the surroundings;
        // marks, delay, extra times and folding start out empty.
        EXPECT_FALSE(added.customName || added.isMarked() || added.delay || added.moreTimes || added.collapsed);
        const std::vector<UUID> ids = idsOf(test.table);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), added.id), 0);
    }
}

// --- Reordering ---

TEST_F(ControllerSceneEditing, ReordersTheListedRowsFirstAndKeepsEveryRowOnce) {
    for (const Shape shape : shapes) {
        SCOPED_TRACE(nameOf(shape));
        const std::vector<UUID> ids = idsOf(use(shape));
        // The full reversed list names each row once, so the result must match it exactly. For the
        // empty and the one-row table it is the order they already have.
        std::vector<UUID> wanted(ids.rbegin(), ids.rend());
        c.scenes().reorderRows(wanted);
        EXPECT_EQ(idsOf(cues()), wanted);
    }
    // The loop leaves the table reversed, so the next case starts from a fresh one.
    const std::vector<UUID> ids = idsOf(use(Shape::full));
    // Unknown and repeated ids are passed over; unlisted rows follow in their order.
    c.scenes().reorderRows({ids[3], UUID::random(), ids[1], ids[3]});
    EXPECT_EQ(idsOf(cues()), (std::vector<UUID>{ids[3], ids[1], ids[0], ids[2], ids[4]}));

    // Two rows sharing an id (a table from an old file) are both kept.
    std::vector<SceneCue> twins = tableOf(Shape::oneRow, target);
    twins.push_back(twins.front());
    // The ids are the same, so the note is what tells the twins apart and shows that their order
    // is kept. Listing the shared id once has to bring both rows along.
    twins.back().note = "twin";
    c.scenes().setCues(twins);
    c.scenes().reorderRows({target.row});
    EXPECT_EQ(cues(), twins);
}

// --- Deleting and undoing ---

TEST_F(ControllerSceneEditing, UndoRestoresEveryDeletedRowAtItsPlaceNewestFirst) {
    for (const Shape shape : shapes) {
        SCOPED_TRACE(nameOf(shape));
        // A copy, since it must outlast the deletions that follow.
        const std::vector<SceneCue> before = use(shape);
        c.scenes().undoDeleteRow();  // nothing to undo
        EXPECT_EQ(cues(), before);
        // Delete the second, then what is now the second, then the last row.
        std::vector<UUID> order;
        // In the full table this takes the rows first at 1, 2 and 4: after row 1 is gone, row 2
        // stands at index 1, and 99 is cut down to the last index. In the one-row table the first
        // pass deletes the only row and the loop then stops.
        for (const std::size_t index : {std::size_t{1}, std::size_t{1}, std::size_t{99}}) {
            // Also guards the next line, where size() - 1 would wrap round to a huge number on an
            // empty table.
            if (cues().empty()) break;
            const UUID id = cues()[std::min(index, cues().size() - 1)].id;
            c.scenes().deleteRow(id);
            order.push_back(id);
        }
        EXPECT_EQ(c.scenes().sceneTableState().deletedRows.size(), order.size());
        EXPECT_EQ(c.scenes().sceneTableState().handDeleted.size(), order.size());
        EXPECT_EQ(cues().size(), before.size() - order.size());
        // One call brings back all three. The places are those at the moment of deletion, so the
        // newest has to go first: from rows 0 and 3, row 4 returns to index 2, row 2 to index 1,
        // then row 1 to index 1. The other way round, rows 1 and 2 would end up swapped.
        c.scenes().undoDeleteRow();
        EXPECT_EQ(cues(), before);
        EXPECT_TRUE(c.scenes().sceneTableState().deletedRows.empty());
        EXPECT_TRUE(c.scenes().sceneTableState().handDeleted.empty());
    }
}

TEST_F(ControllerSceneEditing, UndoPutsARowWhosePlaceIsGoneAtTheEnd) {
    const std::vector<SceneCue> full = use(Shape::full);
    c.scenes().deleteRow(full[4].id);
    // Replacing the table keeps the record of deleted rows. The row was fifth, but only two are
    // left now, so it can just go to the end.
    c.scenes().setCues({full[0], full[1]});
    c.scenes().undoDeleteRow();
    EXPECT_EQ(cues(), (std::vector<SceneCue>{full[0], full[1], full[4]}));
}

TEST_F(ControllerSceneEditing, DeletingARowClearsTheNoticeAndKeepsItsMarks) {
    const std::vector<SceneCue> full = use(Shape::full);
    c.scenes().adoptConsoleList({{1, "Opener"}, {2, "Verse"}}, "Gala");  // a notice of moved rows
    ASSERT_TRUE(c.showState().sessionNotice);
    // Puts back the rows as they were before the new list was adopted, so that the mark checked at
    // the end is the one set in tableOf.
    c.scenes().setCues(full);
    c.scenes().deleteRow(full[3].id);
    EXPECT_FALSE(c.showState().sessionNotice);
    c.scenes().undoDeleteRow();
    EXPECT_EQ(cues()[3].markNew, true);  // deleted by hand: back unchanged
}

TEST_F(ControllerSceneEditing, UndoBringsBackRowsOfDeletedScenesWithoutTheirNewMark) {
    std::vector<SceneCue> full = use(Shape::full);
    // Marks the row the console is about to delete, so that the loss of its mark on the way back
    // can be seen.
    full[1].markNew = true;
    c.scenes().setCues(full);
    c.scenes().removeRowsOfDeletedScenes({"Verse"}, false, true);  // the console deleted "Verse"
    c.scenes().deleteRow(full[3].id);  // by hand: keeps its mark
    // Five rows less one removed for the console and one deleted by hand. A single undo then
    // brings back both kinds.
    ASSERT_EQ(cues().size(), 3u);
    c.scenes().undoDeleteRow();
    full[1].markNew.reset();
    EXPECT_EQ(cues(), full);
}

// One way through the delete question: the switch and the answer going in, then whether the row is
// gone and where the switch stands.
struct DeleteAnswer {
    const char* name;
    bool confirm;  // the stored switch
    std::optional<Prompts::Answer> answer;  // none: no dialog may show
    bool deleted;
    bool confirmAfter;
};

// "Don't ask again" counts only together with Delete. Ticked on Cancel it is ignored; otherwise a
// user who backed out would lose the question and the next deletion would go through unasked.
TEST_F(ControllerSceneEditing, AsksBeforeDeletingARowUnlessToldNotTo) {
    const DeleteAnswer cases[] = {
        {"not asked", false, std::nullopt, true, false},
        {"Delete", true, pressed(0), true, true},
        {"Delete, don't ask again", true, pressed(0, true), true, false},
        {"Cancel", true, pressed(1), false, true},
        {"Cancel, don't ask again", true, pressed(1, true), false, true},
    };
    for (const DeleteAnswer& test : cases) {
        SCOPED_TRACE(test.name);
        // Set for each case, because the case "Delete, don't ask again" turns the switch off.
        c.setConfirmRowDelete(test.confirm);
        const std::vector<SceneCue> before = use(Shape::full);
        prompts.alerts.clear();
        if (test.answer) prompts.answers.push_back(*test.answer);
        c.scenes().askDeleteRow(target.row);
        EXPECT_EQ(prompts.alerts.size(), test.answer ? 1u : 0u);
        EXPECT_EQ(cues().size(), before.size() - (test.deleted ? 1 : 0));
        // The switch is checked both in the controller's state and in what reopened() gives, so a
        // change held only in memory would fail.
        EXPECT_EQ(c.preferenceState().confirmRowDelete, test.confirmAfter);
        EXPECT_EQ(reopened()->flag("confirmRowDelete"), test.confirmAfter);
    }
}

TEST_F(ControllerSceneEditing, NamesTheRowInTheDeleteQuestions) {
    c.setConfirmRowDelete(true);
    std::vector<SceneCue> table = use(Shape::full);
    // One Cancel for each of the three questions below, which leaves the table whole for the
    // comparison after them.
    for (int i = 0; i < 3; ++i) answer(1);
    c.scenes().askDeleteRow(target.row);
    c.scenes().askDeleteRow(table[2].id);  // untimed: no time part
    c.scenes().askDeleteExtraTime(target.row, target.timedTime);
    ASSERT_EQ(prompts.alerts.size(), 3u);
    EXPECT_EQ(prompts.alerts[0].message, "Delete row 3 (Verse), 01:00:02:00?");
    EXPECT_EQ(prompts.alerts[0].information, "You can bring it back with Undo or Ctrl+Z.");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(prompts.alerts[0].suppression, "Don't ask again");
    EXPECT_EQ(prompts.alerts[1].message, "Delete row 4 (Bridge)?");
    EXPECT_EQ(prompts.alerts[2].message, "Delete time 01:20:00:00 from 3 (Verse)?");
    EXPECT_EQ(prompts.alerts[2].information, "The scene is no longer called at this time. The row and its other times stay.");
    EXPECT_FALSE(prompts.alerts[2].suppression);
    EXPECT_EQ(cues(), table);  // every question cancelled

    // The custom name is the one shown.
    c.setEstonian(true);
    answer(0);
    c.scenes().askDeleteRow(table[3].id);
    // The alert keeps the text it was shown with, so the language can be set back before the
    // Estonian wording is checked.
    c.setEstonian(false);
    EXPECT_EQ(prompts.alerts.back().message, "Kas kustutan rea 5 (Big end), 03:00:00:00?");
    EXPECT_EQ(prompts.alerts.back().buttons, (std::vector<std::string>{"Kustuta", "Katkesta"}));
    EXPECT_EQ(cues().size(), table.size() - 1);
}

TEST_F(ControllerSceneEditing, DeletesAnExtraTimeOnlyWhenTheFirstButtonIsPressed) {
    use(Shape::full);
    answer(1);
    c.scenes().askDeleteExtraTime(target.row, target.untimedTime);
    // The second button leaves both extra times in place, so the same question can be asked again.
    EXPECT_EQ(cues()[1].moreTimes->size(), 2u);
    answer(0);
    c.scenes().askDeleteExtraTime(target.row, target.untimedTime);
    ASSERT_EQ(cues()[1].moreTimes->size(), 1u);
    EXPECT_EQ(cues()[1].moreTimes->at(0).id, target.timedTime);
    // An extra time the row does not hold asks nothing.
    c.scenes().askDeleteExtraTime(target.row, target.untimedTime);
    EXPECT_EQ(prompts.alerts.size(), 2u);
}

// --- Marks ---

TEST_F(ControllerSceneEditing, ClearsEveryMarkAndTheNotice) {
    for (const Shape shape : shapes) {
        SCOPED_TRACE(nameOf(shape));
        std::vector<SceneCue> expected = use(shape);
        // Takes off the three kinds of mark and nothing else; the comparison then shows that
        // clearing leaves the rest of each row as it was.
        for (SceneCue& cue : expected) {
            cue.markNew.reset();
            cue.markScene.reset();
            cue.markName.reset();
        }
        c.scenes().clearMarks();
        EXPECT_EQ(cues(), expected);
        EXPECT_EQ(c.scenes().markedRowCount(), 0);
        EXPECT_FALSE(c.showState().sessionNotice);
    }
}

// --- Extra times ---

TEST_F(ControllerSceneEditing, AddsAnUntimedExtraTimeAtTheRowsTimeWhereItIsAsked) {
    struct Case {
        const char* name;
        // Returns the extra time the new one should follow. It is a function of the Target because
        // the ids are random.
        std::function<std::optional<UUID>(const Target&)> after;
        // Index of the new entry in moreTimes. The row holds two already, so it can be 0, 1 or 2;
        // an unknown id is treated like no place at all and gives 0.
        std::size_t place;
    };
    const Case cases[] = {
        {"first without a place", [](const Target&) { return std::nullopt; }, 0},
        {"after the first", [](const Target& t) { return t.untimedTime; }, 1},
        {"after the last", [](const Target& t) { return t.timedTime; }, 2},
        {"first after a time the row lacks", [](const Target&) { return UUID::random(); }, 0},
    };
    for (const Shape shape : shapes) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(nameOf(shape)) + ": " + test.name);
            std::vector<SceneCue> table = tableOf(shape, target);
            // Folded beforehand, so that the unfolding of the target row, which lets the new entry
            // be seen, shows up as a change.
            for (SceneCue& cue : table) cue.collapsed = true;
            c.scenes().setCues(table);
            const std::optional<UUID> id = c.scenes().addExtraTime(target.row, test.after(target));
            EXPECT_EQ(id.has_value(), shape != Shape::empty);
            if (!id) {
                EXPECT_EQ(cues(), table);
                continue;
            }
            const SceneCue& row = cues()[shape == Shape::full ? 1 : 0];
            ASSERT_EQ(row.moreTimes->size(), 3u);
            // The new entry borrows the row's own time but is untimed and without delay until it
            // is given a time.
            EXPECT_EQ(row.moreTimes->at(test.place), (CueTime{.id = *id, .tc = row.tc, .delay = std::nullopt, .noTime = true}));
            EXPECT_FALSE(row.collapsed);
            // The new entry's id is also published in the table state, where it stays for a while,
            // as a later test times.
            EXPECT_EQ(c.scenes().sceneTableState().newCueTimeID, id);
        }
    }
}

TEST_F(ControllerSceneEditing, AnUntimedRowGetsNoExtraTime) {
    const std::vector<SceneCue> table = use(Shape::full);
    // The row at index 2 is the untimed "Bridge" one. No id comes back, and the table stays as it
    // was.
    EXPECT_FALSE(c.scenes().addExtraTime(table[2].id, std::nullopt));
    EXPECT_EQ(cues(), table);
}

TEST_F(ControllerSceneEditing, HoldsTheNewExtraTimeForOneSecondUnlessANewerOneTakesOver) {
    use(Shape::oneRow);
    const std::optional<UUID> first = c.scenes().addExtraTime(target.row, std::nullopt);
    // The condition is never true, so this simply lets 600 ms pass while timers can fire.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(600));
    const std::optional<UUID> second = c.scenes().addExtraTime(target.row, std::nullopt);
    ASSERT_TRUE(first && second);
    // The first one's timer ends while the second holds the mark.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(600));
    // About 1200 ms after the first add, its one-second timer has run out; the second one's ends
    // at about 1600 ms. If the first timer cleared whatever id is held, the second would be lost
    // here.
    EXPECT_EQ(c.scenes().sceneTableState().newCueTimeID, second);
    // The 2 s are an upper limit to allow for a slow machine; the wait ends as soon as the id is
    // cleared.
    EXPECT_TRUE(testkit::spinUntil([&] { return !c.scenes().sceneTableState().newCueTimeID; }, std::chrono::seconds(2)));
}

// --- Text still being typed ---

TEST_F(ControllerSceneEditing, CommitsWhatIsBeingTypedBeforeTheEditsThatReadTheWholeTable) {
    struct Case {
        const char* name;
        // Gets the prompts as well, so that the edits that open a dialog can queue their own
        // answer.
        std::function<void(Controller&, const Target&, testkit::ScriptedPrompts&)> edit;
        bool commits;
    };
    // Cancels the question, so that the commit seen comes from asking and not from a deletion.
    const auto cancelled = [](testkit::ScriptedPrompts& p) { p.answers.push_back(pressed(1)); };
    const Case cases[] = {
        {"reorder", [](Controller& c, const Target& t, auto&) { c.scenes().reorderRows({t.row}); }, true},
        {"delete", [](Controller& c, const Target& t, auto&) { c.scenes().deleteRow(t.row); }, true},
        {"clear marks", [](Controller& c, const Target&, auto&) { c.scenes().clearMarks(); }, true},
        {"ask to delete a row", [&](Controller& c, const Target& t, auto& p) { cancelled(p); c.scenes().askDeleteRow(t.row); }, true},
        {"ask to delete an extra time",
         [&](Controller& c, const Target& t, auto& p) { cancelled(p); c.scenes().askDeleteExtraTime(t.row, t.timedTime); }, true},
        {"add a row", [](Controller& c, const Target&, auto&) { c.scenes().addRow(std::nullopt); }, false},
        {"set a time", [](Controller& c, const Target& t, auto&) { c.scenes().setTime(t.row, {9, 0, 0, 0}); }, false},
        {"add an extra time", [](Controller& c, const Target& t, auto&) { c.scenes().addExtraTime(t.row, std::nullopt); }, false},
        {"set a scene", [](Controller& c, const Target& t, auto&) { c.scenes().setScene(t.row, 5); }, false},
    };
    // With the switch off askDeleteRow would delete without a dialog, and the queued Cancel would
    // be left over for the next question.
    c.setConfirmRowDelete(true);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        use(Shape::full);
        int commits = 0;
        // The field commits the note typed into the target row.
        c.rowCommits().set("note", [&] {
            ++commits;
            c.scenes().setNote(target.row, "typed");
        });
        test.edit(c, target, prompts);
        // The callback holds a reference to the local counter, so it has to be removed before the
        // counter goes out of scope at the end of the pass.
        c.rowCommits().remove("note");
        // Asks for at least one commit rather than an exact number, since one edit may pass
        // through several steps that commit.
        EXPECT_EQ(commits > 0, test.commits);
    }
    // What is deleted, and what comes back with undo, holds what was typed.
    use(Shape::full);
    c.rowCommits().set("note", [&] { c.scenes().setNote(target.row, "typed"); });
    c.scenes().deleteRow(target.row);
    c.rowCommits().remove("note");
    // Had the row been taken out before the commit, the record would hold the old empty note and
    // undo would lose the typed text.
    EXPECT_EQ(c.scenes().sceneTableState().deletedRows.back().cue.note, "typed");
    int commits = 0;
    c.rowCommits().set("other", [&] { ++commits; });
    c.scenes().undoDeleteRow();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(cues()[1].note, "typed");
    // The controller belongs to the fixture and outlives this test's body, while the counter the
    // callback refers to does not.
    c.rowCommits().remove("other");
}

// --- Refused while armed ---

TEST_F(ControllerSceneEditing, RefusesWhileArmedWhatMovesRowsOrExtraTimes) {
    const std::vector<SceneCue> table = use(Shape::full);
    c.scenes().setScenesArmed(true);
    const auto rev = c.timelineRev();
    c.scenes().reorderRows({table[4].id});
    EXPECT_FALSE(c.scenes().addExtraTime(target.row, std::nullopt));
    // No answer is queued for this: while armed the question itself must not open, which the empty
    // alert list below confirms.
    c.scenes().askDeleteExtraTime(target.row, target.timedTime);
    c.scenes().deleteExtraTime(target.row, target.timedTime);
    EXPECT_EQ(cues(), table);
    EXPECT_EQ(c.timelineRev(), rev);
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_FALSE(c.scenes().sceneTableState().newCueTimeID);

    // The others go on: a time, a row, a deletion and its undo.
    c.scenes().setTime(target.row, {2, 0, 0, 0});
    c.scenes().addRow(std::nullopt);
    c.scenes().deleteRow(table[0].id);
    // One row added and one deleted, so the size is back at five; undo then makes it six.
    EXPECT_EQ(cues().size(), table.size());
    c.scenes().undoDeleteRow();
    EXPECT_EQ(cues().size(), table.size() + 1);
    // The target is at index 1 again because undo has put the first row back in front of it.
    EXPECT_EQ(cues()[1].tc, (Timecode{2, 0, 0, 0}));
}

// --- What the Scenes tab reads ---

TEST_F(ControllerSceneEditing, CountsTheRowsByKind) {
    // Expected results for one table. A row can count under more than one heading, so the numbers
    // need not add up to the table's size.
    struct Counts {
        int planned, marked, untimed, nameProblems;
        bool timed;
    };
    std::vector<SceneCue> full = tableOf(Shape::full, target);
    full[0].sceneName = "Gone";  // planned and timed
    SceneCue gone = full[0];
    gone.id = UUID::random();
    gone.noTime = true;  // planned but untimed: not counted as planned
    full.push_back(gone);
    SceneCue twice(UUID::random(), {5, 0, 0, 0}, 7, "", "Twice");
    full.push_back(twice);
    SceneCue onlyUntimed = plain({1, 0, 0, 0}, 2, true);
    // In the full table one row is planned, as the untimed copy of it does not count; the row with
    // two marks counts once; the "Bridge" row and the copy are untimed; and "Twice" is the one
    // name problem, since the list below has it at both 7 and 8.
    const std::pair<std::vector<SceneCue>, Counts> cases[] = {
        {{}, {0, 0, 0, 0, false}},
        {{onlyUntimed}, {0, 0, 1, 0, false}},
        {tableOf(Shape::oneRow, target), {0, 0, 0, 0, true}},
        {full, {1, 1, 2, 1, true}},
    };
    SceneNames names = consoleNames;
    names[7] = "Twice";
    names[8] = "Twice";
    c.scenes().adoptConsoleList(names, "Gala");
    for (const auto& [table, counts] : cases) {
        SCOPED_TRACE(table.size());
        c.scenes().setCues(table);
        EXPECT_EQ(c.scenes().plannedRowCount(), counts.planned);
        EXPECT_EQ(c.scenes().markedRowCount(), counts.marked);
        EXPECT_EQ(c.scenes().untimedRowCount(), counts.untimed);
        EXPECT_EQ(c.scenes().nameProblemCount(), counts.nameProblems);
        EXPECT_EQ(c.scenes().hasTimedRows(), counts.timed);
    }
}

TEST_F(ControllerSceneEditing, LabelsScenesWithTheConsolesNames) {
    EXPECT_EQ(c.scenes().sceneLabel(3), "3 (Verse)");
    EXPECT_EQ(c.scenes().sceneLabel(2), "2");
    // A scene in the list with an empty name is labelled like one that is not in the list: the
    // number alone, without empty brackets.
    c.scenes().adoptConsoleList({{2, ""}}, "Gala");
    EXPECT_EQ(c.scenes().sceneLabel(2), "2");

    // This label is made from the row alone, not from the console's list: the custom name comes
    // first, then the scene name, then the bare number.
    SceneCue row = target.cue();
    EXPECT_EQ(sceneNumberLabel(row), "3 (Verse)");
    row.customName = "Second verse";
    EXPECT_EQ(sceneNumberLabel(row), "3 (Second verse)");
    row.customName.reset();
    row.sceneName.reset();
    EXPECT_EQ(sceneNumberLabel(row), "3");
}

TEST_F(ControllerSceneEditing, ArmsOnlyWithAReachableDestinationTimedRowsAndNoNameProblem) {
    struct Case {
        const char* name;
        // Having none chosen differs from having one that is missing: a destination is missing
        // when it is chosen but cannot be reached. Either way the scenes cannot be armed.
        std::optional<std::int32_t> destination;
        Shape shape;
        bool missing;
        bool canArm;
    };
    const Case cases[] = {
        {"no destination", std::nullopt, Shape::full, false, false},
        {"our own port", 0, Shape::full, false, true},
        {"our own port, no timed row", 0, Shape::empty, false, false},
        {"the console link, not connected", SceneRecallState::networkDestination, Shape::full, true, false},
        {"a MIDI port that is not there", 1234, Shape::full, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        c.scenes().setSceneDestination(test.destination);
        use(test.shape);
        EXPECT_EQ(c.scenes().sceneDestinationMissing(), test.missing);
        EXPECT_EQ(c.scenes().canArmScenes(), test.canArm);
    }
    // Goes back to the one combination above that can be armed, so that the doubled name is the
    // only thing left to prevent it.
    c.scenes().setSceneDestination(0);
    use(Shape::full);
    SceneNames names = consoleNames;
    names[9] = "Verse";  // the target row's name now stands at two numbers
    c.scenes().adoptConsoleList(names, "Gala");
    EXPECT_EQ(c.scenes().nameProblemCount(), 1);
    EXPECT_FALSE(c.scenes().canArmScenes());
}

// Adds a console link made of stubs: it reports ready and accepts every recall, so rows can be
// sent without a console. The two helpers stand for the two sources that decide the live row, what
// was sent last and what the console reports.
class ControllerLiveRow : public ControllerSceneEditing {
protected:
    ControllerLiveRow() {
        c.midi().setLV1Ready([] { return true; });
        c.midi().setLV1Recall([](std::int64_t, const std::optional<std::string>&, std::uint64_t) { return true; });
        c.midi().setSceneDestination(MIDIOutput::consoleLink, 0);
    }
    // The send goes through the MIDI side; refreshing afterwards lets the scenes side take it up
    // before a test reads the live row. The same holds for consoleShows.
    void sent(const SceneCue& row) {
        c.midi().sendNow(row);
        c.scenes().refreshSceneStatus();
    }
    void consoleShows(std::int64_t scene) {
        c.midi().consoleSceneChanged(scene);
        c.scenes().refreshSceneStatus();
    }
};

TEST_F(ControllerLiveRow, IsTheRowLastSentUntilTheConsoleSays) {
    const std::vector<SceneCue> table = use(Shape::full);
    EXPECT_FALSE(c.scenes().liveRowID());
    sent(table[3]);
    EXPECT_EQ(c.scenes().liveRowID(), table[3].id);
}

TEST_F(ControllerLiveRow, IsTheOneUnplannedRowOfTheConsolesScene) {
    std::vector<SceneCue> table = use(Shape::full);
    SceneCue planned = table[1];  // scene 3 but bound to a name the console lacks
    planned.id = UUID::random();
    planned.sceneName = "Gone";
    table.push_back(planned);
    c.scenes().setCues(table);
    // Sends a row of scene 1 before the console reports 3, so the result shows that the console's
    // report outweighs the row last sent.
    sent(table[0]);
    consoleShows(3);
    EXPECT_EQ(c.scenes().liveRowID(), target.row);
}

TEST_F(ControllerLiveRow, TakesTheRowLastSentAmongSeveralOfTheConsolesScene) {
    std::vector<SceneCue> table = use(Shape::full);
    SceneCue again = table[1];
    // The same scene and name under another id makes two equally good candidates for scene 3.
    again.id = UUID::random();
    table.push_back(again);
    c.scenes().setCues(table);
    consoleShows(3);
    EXPECT_FALSE(c.scenes().liveRowID());  // two rows of scene 3, none sent
    sent(table[0]);
    EXPECT_FALSE(c.scenes().liveRowID());  // the row sent is of another scene
    sent(again);
    EXPECT_EQ(c.scenes().liveRowID(), again.id);
    // The console's word stands even against the row just sent: with no row of scene 2 there is no
    // live row, rather than the last one staying on.
    consoleShows(2);  // no row has scene 2
    EXPECT_FALSE(c.scenes().liveRowID());
}

}  // namespace
}  // namespace tickwell
