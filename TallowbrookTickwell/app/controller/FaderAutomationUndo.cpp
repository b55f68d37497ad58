/*
 * Keeps the undo stack of the timeline: a push stores the lists and the fader setup as they stand,
 * an undo hands the newest snapshot back through the editing methods. Snapshots hold shared,
 * read-only lists, so two pushes with no change between them point to the same copy. That works
 * only if the share in undoShares_ is released whenever its list changes.
 */
#include "app/controller/FaderAutomation.hpp"

namespace tickwell {

namespace {

// The snapshots' copy of `list`, made once per change of the list.
template <class T>
SharedList<T> undoShare(SharedList<T>& share, const std::vector<T>& list) {
    // A filled share is returned without a look at the list, so a share left in place after a
    // change would put old contents into the next snapshot.
    if (!share) share = std::make_shared<const std::vector<T>>(list);
    return share;
}

template <class T>
std::vector<T> listOf(const SharedList<T>& share) {
    return share ? *share : std::vector<T>();
}

}  // namespace

void FaderAutomation::pushTimelineUndo() {
    assertMain();
    std::vector<TimelineSnapshot>& stack = timeline_.timelineUndo;
    const LevelsState& levels = wavesAndLevels_.levelsState();
    stack.push_back(TimelineSnapshot{undoShare(undoShares_.points, automation_.faderPoints),
                                     undoShare(undoShares_.mutes, automation_.muteCues), automation_.faderSetup,
                                     undoShare(undoShares_.levels, levels.levelTakes), undoShare(undoShares_.waves, levels.audioWaves),
                                     undoShare(undoShares_.inputs, levels.inputTakes)});
    // At the limit the oldest snapshot goes, so the newest edits stay undoable.
    if (stack.size() > timelineUndoLimit) stack.erase(stack.begin());
    hooks_.mark(StateGroup::timeline);
}

bool FaderAutomation::undoTimeline() {
    assertMain();
    if (timeline_.timelineUndo.empty()) return false;
    TimelineSnapshot snapshot = std::move(timeline_.timelineUndo.back());
    timeline_.timelineUndo.pop_back();
    hooks_.mark(StateGroup::timeline);
    pointsEdited(listOf(snapshot.points));
    mutesEdited(listOf(snapshot.mutes));
    // The strips' switches and the recording mode are not part of what an edit undoes.
    const FaderSetup& current = automation_.faderSetup;
    // These four are copied from the live setup over the snapshot's, so that setFaderSetup leaves
    // them as they are now.
    snapshot.setup.noRead = current.noRead;
    snapshot.setup.write = current.write;
    snapshot.setup.writeNew = current.writeNew;
    snapshot.setup.latch = current.latch;
    setFaderSetup(std::move(snapshot.setup));
    wavesAndLevels_.setLevelTakes(listOf(snapshot.levels));
    wavesAndLevels_.setAudioWaves(listOf(snapshot.waves));
    wavesAndLevels_.setInputTakes(listOf(snapshot.inputs));
    // The model holds the snapshot's lists again: the next snapshot shares them.
    undoShares_ = {snapshot.points, snapshot.mutes, snapshot.levels, snapshot.waves, snapshot.inputs};
    return true;
}

// Empties the share of one changed list; the next push then copies that list afresh, while older
// snapshots keep their own hold on the former copy.
void FaderAutomation::letGoUndoShare(WavesAndLevels::List list) {
    switch (list) {
        case WavesAndLevels::List::levelTakes:
            undoShares_.levels.reset();
            break;
        case WavesAndLevels::List::audioWaves:
            undoShares_.waves.reset();
            break;
        case WavesAndLevels::List::inputTakes:
            undoShares_.inputs.reset();
            break;
    }
}

}  // namespace tickwell
