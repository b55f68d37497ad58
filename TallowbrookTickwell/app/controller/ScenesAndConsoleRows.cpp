// Carrying a console scene list into the rows: rows of returned scenes come back, the list is
// adopted, rows of deleted scenes go, new scenes get rows, missing scenes are offered.
#include <algorithm>
#include <unordered_set>

#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// Where rows for the console's scenes stand until the engineer gives them times.
constexpr Timecode placeholderTime{1, 0, 0, 0};
// Scenes beyond this number cannot be recalled by program change and are never offered.
constexpr std::int64_t highestOfferedScene = 128;

// Each call makes a row with a fresh id, so asking twice for one scene gives two rows; the callers
// pick their numbers beforehand. With noTime set, placeholderTime merely fills the field. A number
// that `names` lacks still gets a row, with the empty name it was built with.
SceneCue consoleRow(std::int64_t scene, const SceneNames& names) {
    SceneCue row(UUID::random(), placeholderTime, scene, "");
    if (const auto name = names.find(scene); name != names.end()) row.sceneName = name->second;
    row.noTime = true;
    return row;
}

}  // namespace

// Works in two passes: the remembered rows whose scene name is in `list` are picked first, then
// put into a copy of the table that setCues takes in one step. showReconcile runs it before
// addedScenes and adoptConsoleList, so a returned row already stands in the table when new scenes
// are told and numbers are rebound.
void ScenesAndConsole::restoreReturnedRows(const SceneNames& list) {
    assertMain();
    std::set<std::string> names;
    for (const auto& [number, name] : list) names.insert(name);
    std::vector<SceneTableState::DeletedRow> taken;
    for (const SceneTableState::DeletedRow& entry : sceneTable_.deletedRows) {
        // An id in handDeleted keeps its row out of the table even though the scene is back. A row
        // without a name is compared as the empty text.
        if (!sceneTable_.handDeleted.contains(entry.cue.id) && names.contains(entry.cue.sceneName.value_or(""))) {
            taken.push_back(entry);
        }
    }
    if (taken.empty()) return;
    // Ascending order makes each remembered index fit again. If A B C D lost B, C and D, inserting
    // at 1, 2, 3 rebuilds A B C D; from the highest down, D would land at 1 and C behind it,
    // giving A D C. Entries with the same index are inserted in remembered order, so the later one
    // ends up above.
    std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.index < b.index; });

    std::vector<SceneCue> cues = sceneTable_.cues;
    std::unordered_set<UUID> restored;
    for (const SceneTableState::DeletedRow& entry : taken) {
        SceneCue row = entry.cue;
        const std::string name = row.sceneName.value_or("");
        const auto own = list.find(row.scene);
        // A row "Ballad" for scene 5 is marked new when the list has "Ballad" at 5. When the name
        // stands only at 7, the row gets markScene 5 instead and still carries number 5 until
        // adoptConsoleList rebinds it.
        const bool atOwnNumber = own != list.end() && own->second == name;
        const bool elsewhere = std::any_of(list.begin(), list.end(), [&](const auto& scene) { return scene.second == name; });
        if (atOwnNumber || !elsewhere) {
            row.markNew = true;
        } else {
            // Rebinding moves the row to the scene's new number; the mark keeps the old one.
            row.markNew.reset();
            row.markScene = row.scene;
        }
        // The table may have become shorter since the removal, so an index past the end appends.
        // The negative case is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(entry.index, 0)), cues.size());
        cues.insert(cues.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        // The id comes from `entry`, as `row` has just been moved from.
        restored.insert(entry.cue.id);
    }
    setCues(std::move(cues));
    // Only rows that are back leave the memory; the others wait for a later list.
    std::erase_if(sceneTable_.deletedRows, [&](const auto& entry) { return restored.contains(entry.cue.id); });
    mark(StateGroup::sceneTable);
}

// Rows are matched with the list by name before the list replaces the old one. setCues hands the
// scheduler rows judged by the old names for a moment; setSceneNames then judges them again by the
// new ones.
void ScenesAndConsole::adoptConsoleList(const SceneNames& list, std::string label) {
    assertMain();
    SceneCue::Rebound rebound = SceneCue::rebind(sceneTable_.cues, list);
    setCues(std::move(rebound.cues));
    setSceneNames(list);
    showFiles_.setSessionName(std::move(label));
    // Comes after setSessionName, because it stores the label it reads back from the show state.
    saveSceneNames();
    if (rebound.moved < 1) {
        showFiles_.setSessionNotice(std::nullopt);
        return;
    }
    const std::string moved = std::to_string(rebound.moved);
    showFiles_.setSessionNotice(localized<std::string>(moved + " row number(s) updated by name.",
                                            moved + " real uuendati stseeni number nime järgi."));
}

// Rows match by name, and a row without a name never does. With `keepTimed`, only the rows without
// a time go; with `remember`, the removed timed rows are kept for restoreReturnedRows.
void ScenesAndConsole::removeRowsOfDeletedScenes(const std::set<std::string>& names, bool keepTimed, bool remember) {
    assertMain();
    if (names.empty()) return;
    std::vector<SceneCue> kept;
    std::vector<SceneTableState::DeletedRow> removedTimed;
    bool removed = false;
    const std::vector<SceneCue>& cues = sceneTable_.cues;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const SceneCue& row = cues[i];
        const bool ofDeleted = row.sceneName && names.contains(*row.sceneName);
        if (!ofDeleted || (row.hasTime() && keepTimed)) {
            // A timed row that stays becomes a planned row.
            kept.push_back(row);
            continue;
        }
        removed = true;
        // The index is the row's place before anything was removed, which is what
        // restoreReturnedRows counts on. Rows without a time are not remembered.
        if (row.hasTime()) removedTimed.push_back({static_cast<int>(i), row});
    }
    if (!removed) return;
    setCues(std::move(kept));
    if (remember) {
        std::vector<SceneTableState::DeletedRow>& deletedRows = sceneTable_.deletedRows;
        // Rows removed at 1 and 4 are remembered as 4, then 1; restoreReturnedRows sorts them
        // again. A row whose id is already known keeps its earlier index and content.
        for (auto entry = removedTimed.rbegin(); entry != removedTimed.rend(); ++entry) {
            const bool known = std::any_of(deletedRows.begin(), deletedRows.end(),
                                           [&](const auto& old) { return old.cue.id == entry->cue.id; });
            if (!known) deletedRows.push_back(*entry);
        }
        mark(StateGroup::sceneTable);
    }
    showFiles_.setSessionNotice(std::nullopt);
}

// The names are looked up in the table's own list, so adoptConsoleList has to run first; otherwise
// a new scene's row would stay unnamed. Rows go to the end in the order of `numbers`, and the
// notice replaces one set by an earlier step.
void ScenesAndConsole::appendNewSceneRows(const std::vector<std::int64_t>& numbers) {
    assertMain();
    if (numbers.empty()) return;
    std::vector<SceneCue> cues = sceneTable_.cues;
    for (const std::int64_t scene : numbers) {
        SceneCue row = consoleRow(scene, sceneTable_.sceneNames);
        row.markNew = true;
        cues.push_back(std::move(row));
    }
    setCues(std::move(cues));
    const std::string count = std::to_string(numbers.size());
    showFiles_.setSessionNotice(localized<std::string>(
        count + " new LV1 scene(s) added to the table without a time. Fill in their times.",
        count + " uut LV1 stseeni lisati tabelisse ilma ajata. Kirjuta neile aeg."));
}

void ScenesAndConsole::offerMissingScenes() {
    assertMain();
    std::set<std::string> rowNames;
    for (const SceneCue& row : sceneTable_.cues) {
        if (row.sceneName) rowNames.insert(*row.sceneName);
    }
    std::vector<std::int64_t> missing;
    for (const auto& [scene, name] : sceneTable_.sceneNames) {
        // Scenes are missing by name, not by number: scene 12 "Ballad" is not offered when a row
        // for scene 5 already has that name. Scene 128 can be offered, 129 cannot, and unnamed
        // scenes are skipped.
        if (scene <= highestOfferedScene && !name.empty() && !rowNames.contains(name)) missing.push_back(scene);
    }
    if (missing.empty()) return;
    // An empty table is filled without asking.
    if (!sceneTable_.cues.empty()) {
        const std::string count = std::to_string(missing.size());
        Prompts::Alert alert;
        alert.message = localized<std::string>("Add " + count + " missing scene(s) to the table?",
                                               "Kas lisan tabelisse " + count + " puuduvat stseeni?");
        alert.information = localized<std::string>("Each LV1 scene gets a row in LV1 order. You fill in the times.",
                                                   "Iga LV1 stseen saab rea LV1 järjekorras. Ajad kirjutad ise.");
        alert.buttons = {localized<std::string>("Add", "Lisa"), localized<std::string>("Not now", "Mitte praegu")};
        alert.dismissButton = 1;
        if (env_.prompts.alert(alert).button != 0) return;
    }
    // Copied after the answer, so the rows are added to the table as it stands then.
    std::vector<SceneCue> cues = sceneTable_.cues;
    for (const std::int64_t scene : missing) cues.push_back(consoleRow(scene, sceneTable_.sceneNames));
    setCues(std::move(cues));
}

}  // namespace tickwell
