// The reconcile alert: the console's scene list meets the table after a pause, the engineer is
// asked about what changed, and the list is carried into the rows.
#include "app/SyncLog.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/Prompts.hpp"
#include "app/controller/LinkStateHold.hpp"
#include "app/controller/ReconcileAlert.hpp"

namespace tickwell {

void ScenesAndConsole::showReconcile(const SceneNames& list, bool differences) {
    assertMain();
    hooks_.commitRows();
    const std::vector<SceneCue> before = sceneTable_.cues;
    const SceneNames& old = sceneTable_.sceneNames;
    const bool armed = sceneRecall_.scenesArmed;

    ReconcileAlert::Findings findings;
    findings.verdict = SceneCue::reconcile(before, old, list);
    const SceneCue::Renames all = findings.verdict.all();
    SceneCue::Renames toApply = armed ? findings.verdict.renames : all;
    std::set<std::string> renamedFrom;
    std::set<std::string> renamedTo;
    for (const auto& [from, to] : all) {
        renamedFrom.insert(from);
        renamedTo.insert(to);
    }
    const std::set<std::string> deleted = SceneCue::deletedScenes(before, old, list, renamedFrom);
    for (const SceneCue& row : before) {
        if (row.hasTime() && deleted.contains(row.sceneName.value_or(""))) findings.timedDeleted.push_back(row);
    }

    // While armed nothing is asked: the safe choices are taken.
    bool remove = false;
    if (!armed) {
        findings.moves = ReconcileAlert::moves(before, list, all);
        if (ReconcileAlert::layout(findings) != ReconcileAlert::Layout::none) {
            Prompts::Answer answer;
            {
                const LinkStateHold hold(linkStateHolds_);
                answer = env_.prompts.alert(ReconcileAlert::alert(findings, differences));
            }
            const ReconcileAlert::Choice choice = ReconcileAlert::choice(findings, answer);
            if (!choice.useNewNames) toApply.clear();
            remove = choice.remove;
        }
    }

    if (!toApply.empty()) setCues(SceneCue::applyRenames(sceneTable_.cues, toApply));
    restoreReturnedRows(list);
    // Scenes renamed to are never new rows, also when the old names were kept.
    const std::vector<std::int64_t> added = SceneCue::addedScenes(sceneTable_.cues, sceneTable_.sceneNames, list, renamedTo);
    adoptConsoleList(list, liveConsoleLabel());
    setCues(SceneCue::marked(sceneTable_.cues, before));
    logSync("reconcile: deleted=" + SyncLog::nameList(std::vector(deleted.begin(), deleted.end())) +
            " timed=" + std::to_string(findings.timedDeleted.size()) + " remove=" + (remove ? "true" : "false") +
            " armed=" + (armed ? "true" : "false"));
    removeRowsOfDeletedScenes(deleted, !remove, false);
    appendNewSceneRows(added);
    // States that came while the alert was open, unless the caller handles them itself.
    releaseLinkStates();
}

}  // namespace tickwell
