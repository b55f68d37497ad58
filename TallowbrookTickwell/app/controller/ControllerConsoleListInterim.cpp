/*
 * Makes the show's scene table follow the scene list of a connected console. syncToConsole() is
 * the way in: it adopts the console's names, may offer rows for scenes that have none, and then
 * sorts the rows. The later steps read the names the first one stored, so their order is fixed.
 */
#include <algorithm>
#include <set>

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

// An empty list still counts as having scenes; only a list that has not come yet does not.
bool Controller::lv1HasScenes() const {
    return console_.lv1State.phase == LV1LinkState::Phase::connected && console_.lv1State.scenes.has_value();
}

void Controller::applyConsoleOrder() {
    assertMain();
    if (!console_.followLV1Order || !lv1HasScenes()) return;
    std::vector<SceneCue> ordered = SceneCue::orderedLikeConsole(sceneTable_.cues, sceneTable_.sceneNames);
    // Comparing ids is enough to see a changed order, and an unchanged one skips setCues() and
    // whatever it sets off.
    const bool same = std::equal(ordered.begin(), ordered.end(), sceneTable_.cues.begin(), sceneTable_.cues.end(),
                                 [](const SceneCue& a, const SceneCue& b) { return a.id == b.id; });
    if (!same) setCues(std::move(ordered));
}

void Controller::adoptConsoleList(const SceneNames& names, const std::string& label) {
    assertMain();
    SceneCue::Rebound rebound = SceneCue::rebind(sceneTable_.cues, names);
    setCues(std::move(rebound.cues));
    sceneTable_.sceneNames = names;
    mark(Group::sceneTable);
    ++timelineRev_;
    show_.sessionName = label;
    saveSceneNames();
    const std::string moved = std::to_string(rebound.moved);
    // With 3 rows moved the notice says so; with 0 it is cleared, so no older notice stays up.
    show_.sessionNotice = rebound.moved > 0 ? std::optional(localized(moved + " row number(s) updated by name.",
                                                                       moved + " real uuendati stseeni number nime järgi."))
                                            : std::nullopt;
    mark(Group::show);
}

void Controller::offerMissingScenes() {
    assertMain();
    std::set<std::string> rowNames;
    for (const SceneCue& cue : sceneTable_.cues) {
        if (cue.sceneName) rowNames.insert(*cue.sceneName);
    }
    std::vector<std::int64_t> missing;
    for (const auto& [scene, name] : sceneTable_.sceneNames) {
        // Matching is by name, not number. With 1 "Intro", 2 "Song" and 3 unnamed, and one row
        // called "Intro", only 2 is missing.
        if (scene <= 128 && !name.empty() && !rowNames.contains(name)) missing.push_back(scene);
    }
    if (missing.empty()) return;
    // An empty table is filled without asking.
    if (!sceneTable_.cues.empty()) {
        const std::string count = std::to_string(missing.size());
        Prompts::Alert alert;
        alert.message = localized("Add " + count + " missing scene(s) to the table?", "Kas lisan tabelisse " + count + " puuduvat stseeni?");
        alert.information = localized<std::string>("Each LV1 scene gets a row in LV1 order. You fill in the times.",
                                                    "Iga LV1 stseen saab rea LV1 järjekorras. Ajad kirjutad ise.");
        alert.buttons = {localized<std::string>("Add", "Lisa"), localized<std::string>("Not now", "Mitte praegu")};
        if (env_.prompts.alert(alert).button != 0) return;
    }
    std::vector<SceneCue> cues = sceneTable_.cues;
    for (const std::int64_t scene : missing) {
        SceneCue row(UUID::random(), Timecode{1, 0, 0, 0}, scene, "", sceneTable_.sceneNames.at(scene));
        // The time given above is only a filler; this flag marks the row as still without one.
        row.noTime = true;
        cues.push_back(std::move(row));
    }
    setCues(std::move(cues));
}

void Controller::syncToConsole(bool offerMissing) {
    assertMain();
    if (!lv1HasScenes()) return;
    const SceneNames names(console_.lv1State.scenes->begin(), console_.lv1State.scenes->end());
    adoptConsoleList(names, console_.lv1State.consoleName.value_or("LV1"));
    // New rows are added at the end, so the offer comes before the sorting. While scenes are armed
    // no rows are offered.
    if (offerMissing && !sceneRecall_.scenesArmed) offerMissingScenes();
    applyConsoleOrder();
}

void Controller::setScenesArmed(bool armed) {
    assertMain();
    sceneRecall_.scenesArmed = armed;
    sceneRecall_.codeSeenSinceArm = false;
    mark(Group::sceneRecall);
    midi_.setArmed(armed);
}

}  // namespace tickwell
