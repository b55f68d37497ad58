/*
 * Keeps a bounded stack of whole timeline snapshots. A push copies the current state, so it has to
 * come before the edit it should undo. An undo takes the newest snapshot off and puts it back
 * without saving what it replaces, so there is no redo here.
 */
#include "app/controller/Controller.hpp"

namespace tickwell {

void Controller::pushTimelineUndo() {
    assertMain();
    std::vector<TimelineSnapshot>& stack = timeline_.timelineUndo;
    stack.push_back(TimelineSnapshot{automation_.faderPoints, automation_.muteCues, automation_.faderSetup,
                                     levels_.levelTakes, levels_.audioWaves, levels_.inputTakes});
    // One push adds one entry, so dropping the single oldest is enough to keep the limit.
    if (stack.size() > timelineUndoLimit) stack.erase(stack.begin());
    mark(Group::timeline);
}

// Discards the newest snapshot and leaves the timeline itself unchanged.
void Controller::dropTimelineUndo() {
    assertMain();
    if (timeline_.timelineUndo.empty()) return;
    timeline_.timelineUndo.pop_back();
    mark(Group::timeline);
}

bool Controller::undoTimeline() {
    assertMain();
    if (timeline_.timelineUndo.empty()) return false;
    // Moved out first, because pop_back() destroys the entry.
    TimelineSnapshot snapshot = std::move(timeline_.timelineUndo.back());
    timeline_.timelineUndo.pop_back();
    mark(Group::timeline);
    pointsEdited(std::move(snapshot.points));
    mutesEdited(std::move(snapshot.mutes));
    // The strips' switches and the recording mode are not part of what an edit undoes.
    const FaderSetup& current = automation_.faderSetup;
    snapshot.setup.noRead = current.noRead;
    snapshot.setup.write = current.write;
    snapshot.setup.writeNew = current.writeNew;
    snapshot.setup.latch = current.latch;
    setFaderSetup(std::move(snapshot.setup));
    setLevelTakes(std::move(snapshot.levels));
    setAudioWaves(std::move(snapshot.waves));
    setInputTakes(std::move(snapshot.inputs));
    return true;
}

}  // namespace tickwell
