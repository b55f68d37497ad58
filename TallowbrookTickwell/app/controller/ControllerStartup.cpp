// Start-up: what the Controller restores from the store, in its fixed order.
#include <nlohmann/json.hpp>

#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Json.hpp"

namespace tickwell {

void Controller::start() {
    assertMain();
    if (storing()) {
        restoreInputOutputSettings();
    } else {
        restoreDemoInputOutputSettings();
    }
    restoreConsoleSettings();
    restoreSceneTable();
    restoreSceneNames();
    restoreLastShow();
    restoreAutomation();
    replanFaders();
    wireFaderCallbacks();
}

void Controller::restoreSceneTable() {
    if (!storing()) return;
    const std::optional<nlohmann::json> document = env_.store.json("sceneCues");
    if (!document || !document->is_array()) return;
    std::vector<SceneCue> cues;
    for (const nlohmann::json& row : *document) {
        try {
            SceneCue cue = Json::as<SceneCue>(row);
            if (cue.isSane()) cues.push_back(std::move(cue));
        } catch (const nlohmann::json::exception&) {
            return;  // a document that does not decode leaves the table empty
        }
    }
    setCues(SceneCue::withUniqueIDs(std::move(cues)));
}

void Controller::restoreSceneNames() {
    if (!storing()) return;
    const std::optional<nlohmann::json> document = env_.store.json("sceneNames");
    if (!document) return;
    SceneNames names;
    try {
        names = Json::as<SceneNames>(*document);
    } catch (const nlohmann::json::exception&) {
        return;
    }
    sceneTable_.sceneNames = SceneCue::saneNames(names);
    mark(Group::sceneTable);
    ++timelineRev_;
    show_.sessionName = env_.store.text("sessionName");
    mark(Group::show);
}

void Controller::restoreAutomation() {
    setFaderPoints(loadFaderPoints());
    setMuteCues(loadMuteCues());
    setFaderSetup(loadFaderSetup());
    setSceneFade(loadSceneFade());
    setFaderNames(loadFaderNames());
}

}  // namespace tickwell
