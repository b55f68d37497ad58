/*
 * Exercises the timeline's undo list and the delete commands that feed it. A snapshot is pushed
 * before an edit, the edit goes through the controller, and undo puts the last snapshot back into
 * the controller and takes it off the list. The delete commands work on the selection in the
 * model's view state and push their own snapshot. Where rows hold automation they first ask
 * through the prompts, so a test queues its answer before the call and then reads the recorded
 * alert, the controller's lists and the number of undo steps.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.hpp"
#include "TimelineTesting.hpp"
#include "faders/FaderPoints.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineUndo.hpp"

namespace tickwell {
namespace {

using testkit::channel;
using testkit::mute;
using testkit::panOf;
using testkit::point;
using testkit::send;

// The button is an index into the alert's button list, so with {"Delete", "Cancel"} 0 confirms and
// 1 cancels. Queue the answer in prompts.answers before the call that asks.
Prompts::Answer answer(std::size_t button) {
    Prompts::Answer chosen;
    chosen.button = button;
    return chosen;
}

// Member order matters here: the controller is made first, the model is built on it, and state
// refers into the model. Moving state above model would bind it to an object that does not exist
// yet.
struct TimelineUndoOnController : testkit::ControllerFixture {
    Controller& c = makeController();
    TimelineModel model{c};
    TimelineViewState& state = model.state();

    // The language flag is shared by the whole process, so a test that switched to Estonian would
    // otherwise change the texts that later tests compare.
    ~TimelineUndoOnController() override { LanguageFlag::shared().switchTo(false, false); }

    // Gives points one second apart from 01:00:00:00, because i fills the seconds place. lane(3)
    // ends at 01:00:02:00; a count above 60 would run past the valid seconds.
    std::vector<FaderPoint> lane(int count, const FaderTrack& track = channel(1)) {
        std::vector<FaderPoint> points;
        for (int i = 0; i < count; ++i) points.push_back(point(track, {1, 0, i, 0}));
        return points;
    }
    std::vector<UUID> ids() const {
        std::vector<UUID> list;
        for (const FaderPoint& p : c.automationState().faderPoints) list.push_back(p.id);
        return list;
    }
};

// The 31 snapshots are taken before their edits, so they hold 0, 1, ... 30 points. The list keeps
// 30, which drops the oldest, empty one. Undoing therefore gives 30 points down to 1 and can't get
// back to none.
TEST_F(TimelineUndoOnController, UndoRestoresInOrderAndOnly30StepsBack) {
    for (int edit = 1; edit <= 31; ++edit) {
        model.pushUndo();
        c.faderAutomation().setFaderPoints(lane(edit));
    }
    EXPECT_EQ(c.timelineState().timelineUndo.size(), 30u);
    for (int expected = 30; expected >= 1; --expected) {
        model.undo();
        EXPECT_EQ(c.automationState().faderPoints.size(), static_cast<std::size_t>(expected));
    }
    // The list is used up by now, so one more undo must leave the single point alone rather than
    // fail or clear it.
    model.undo();
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
}

// Changes made after the snapshot fall into two groups. Points, mutes, rows and waves must return
// to what they were, while write and latch are set only after the push and must survive the undo.
TEST_F(TimelineUndoOnController, UndoBringsBackEverySixListsButKeepsReadWriteAndTheMode) {
    AudioWave wave;
    wave.id = UUID::random();
    wave.name = "a.wav";
    c.faderAutomation().setFaderPoints(lane(2));
    c.faderAutomation().setMuteCues({mute(channel(1), {1, 0, 0, 0})});
    FaderSetup setup = c.automationState().faderSetup;
    setup.rows = {channel(1)};
    c.faderAutomation().setFaderSetup(setup);
    // A copy and not a reference, since the edits below change the controller's state and the
    // comparison needs the old values.
    const AutomationState before = c.automationState();
    model.pushUndo();
    c.faderAutomation().setFaderPoints({});
    c.faderAutomation().setMuteCues({});
    c.wavesAndLevels().setAudioWaves({wave});
    // Write is switched on after the snapshot, where it was not yet set. Finding channel 1 in it
    // after the undo shows that undo merges into the current setup instead of replacing it whole.
    c.faderAutomation().setWrite({channel(1)}, true);
    setup = c.automationState().faderSetup;
    setup.rows.clear();
    setup.latch = true;
    c.faderAutomation().setFaderSetup(setup);
    // This id belongs to no point. Undo has to empty the selection, as selected ids may name
    // points that the restored list does not have.
    state.selection.selectedDots = {UUID::random()};
    const std::int64_t rev = c.timelineRev();

    model.undo();
    EXPECT_EQ(c.automationState().faderPoints, before.faderPoints);
    EXPECT_EQ(c.automationState().muteCues, before.muteCues);
    EXPECT_EQ(c.automationState().faderSetup.rows, std::vector<FaderTrack>{channel(1)});
    EXPECT_EQ(c.automationState().faderSetup.write, std::vector<FaderTrack>{channel(1)});
    EXPECT_TRUE(c.automationState().faderSetup.latch);
    EXPECT_TRUE(c.levelsState().audioWaves.empty());
    EXPECT_TRUE(state.selection.selectedDots.empty());
    // Undo counts as a change of its own: the revision goes up and is not set back with the lists,
    // so whoever compares revisions sees that the content differs.
    EXPECT_GT(c.timelineRev(), rev);
    EXPECT_TRUE(c.timelineState().timelineUndo.empty());
}

// Up to 30 snapshots can be held at once, so an unchanged list must be shared between them rather
// than copied. Only the points change between the first two pushes, which is why levels match and
// points differ.
TEST_F(TimelineUndoOnController, SnapshotsShareTheListsThatDidNotChangeAndTheLevelBytesOfTheModel) {
    LevelTake take;
    take.id = UUID::random();
    take.rate = 25;
    take.tracks = {channel(1)};
    take.data = {LevelBytes(std::vector<std::uint8_t>(75000, 7))};
    c.wavesAndLevels().setLevelTakes({take});
    c.faderAutomation().setFaderPoints(lane(2));
    model.pushUndo();
    c.faderAutomation().setFaderPoints(lane(3));
    model.pushUndo();
    const std::vector<TimelineSnapshot>& stack = c.timelineState().timelineUndo;
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].levels, stack[1].levels);
    EXPECT_NE(stack[0].points, stack[1].points);
    EXPECT_EQ(stack[0].points->size(), 2u);
    EXPECT_EQ(stack[1].points->size(), 3u);
    // Compares addresses, not contents: the snapshot and the live state must use the same 75000
    // bytes. An equal copy would fail here.
    EXPECT_EQ(stack[1].levels->front().data.front().bytes().data(), c.levelsState().levelTakes.front().data.front().bytes().data());
    // Emptying the live list must give the next snapshot a new, empty list and leave the shared
    // one as it was, or the older undo steps would lose their takes.
    c.wavesAndLevels().setLevelTakes({});
    model.pushUndo();
    EXPECT_TRUE(c.timelineState().timelineUndo.back().levels->empty());
    EXPECT_EQ(stack[1].levels->size(), 1u) << "a recorded snapshot never changes";
}

// The cursor goes to the next remaining point after the deleted ones, or to the previous one if
// none follows. Deleting 1 and 2 of 0 to 3 lands on 3, deleting 2 and 3 lands on 1, and deleting
// all four leaves no cursor.
TEST_F(TimelineUndoOnController, DeletingSelectedPointsMovesTheCursorToTheirLanesNeighbour) {
    struct Case {
        std::vector<int> selected;  // indexes in time order on channel 1
        std::vector<int> left;
        std::optional<int> cursor;
    };
    for (const Case& cs : {Case{{1, 2}, {0, 3}, 3}, {{2, 3}, {0, 1}, 1}, {{0, 1, 2, 3}, {}, std::nullopt}}) {
        std::vector<FaderPoint> points = lane(4);
        points.push_back(point(channel(2), {1, 0, 9, 0}));  // another lane's later point is no neighbour
        // With p0 to p3 and the channel 2 point x, the rotation by two gives p2, p3, x, p0, p1.
        // Taking the neighbour by list position would then pick a wrong point.
        std::rotate(points.begin(), points.begin() + 2, points.end());  // the list is in no order
        c.faderAutomation().setFaderPoints(points);
        // The channel 2 point at second 9 comes after channel 1's seconds 0 to 3, so the indexes 0
        // to 3 of a case name channel 1's points.
        const std::vector<FaderPoint> byTime = FaderPoints::sorted(points);
        state.selection.selectedDots.clear();
        for (int i : cs.selected) state.selection.selectedDots.insert(byTime[static_cast<std::size_t>(i)].id);

        TimelineUndo::deleteSelectedPoints(model);
        std::vector<UUID> expected;
        for (int i : cs.left) expected.push_back(byTime[static_cast<std::size_t>(i)].id);
        std::vector<UUID> left;
        for (const FaderPoint& p : FaderPoints::sorted(c.automationState().faderPoints)) {
            if (p.track == channel(1)) left.push_back(p.id);
        }
        EXPECT_EQ(left, expected);
        const std::optional<UUID> cursor =
            cs.cursor ? std::optional<UUID>(byTime[static_cast<std::size_t>(*cs.cursor)].id) : std::nullopt;
        // Cursor, anchor and selection must agree after the delete, so that a next key press or
        // range selection starts from the neighbour.
        EXPECT_EQ(state.selection.dotCursor, cursor);
        EXPECT_EQ(state.selection.dotAnchor, cursor);
        EXPECT_EQ(state.selection.selectedDots.size(), cursor ? 1u : 0u);
    }
}

// What counts is whether anything is selected, not whether it still exists. An empty selection
// records nothing, while an id without a point adds an undo step, leaves both points and clears
// selection and cursor.
TEST_F(TimelineUndoOnController, DeletingWithoutSelectionDoesNothingAndAGoneSelectionStillRecords) {
    c.faderAutomation().setFaderPoints(lane(2));
    TimelineUndo::deleteSelectedPoints(model);
    EXPECT_TRUE(c.timelineState().timelineUndo.empty());
    state.selection.selectedDots = {UUID::random()};
    state.selection.dotCursor = UUID::random();
    TimelineUndo::deleteSelectedPoints(model);
    EXPECT_EQ(c.timelineState().timelineUndo.size(), 1u);
    EXPECT_EQ(c.automationState().faderPoints.size(), 2u);
    EXPECT_TRUE(state.selection.selectedDots.empty());
    EXPECT_FALSE(state.selection.dotCursor);
}

// Channel 2 has no point of its own, but its send does, and sends go with their channel. That one
// point is enough to need the question, and a single row is named by its label instead of a count.
TEST_F(TimelineUndoOnController, DeletingAChannelWhoseOnlyPointIsOnASendAsksTheOneRowQuestion) {
    c.faderAutomation().setFaderPoints({point(send(2, 3), {1, 0, 0, 0})});
    prompts.answers.push_back(answer(0));
    TimelineUndo::laneMenuDeleteRows(model, channel(2));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Delete " + c.faderAutomation().trackLabel(channel(2)) + "?");
    EXPECT_EQ(prompts.alerts[0].information,
              "1 point(s) and 0 mute change(s) will be removed, including this channel's sends. Undo brings them back.");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_TRUE(c.automationState().faderPoints.empty());
    EXPECT_EQ(c.timelineState().timelineUndo.size(), 1u);
}

// The clicked lane is one of the two selected, so the command covers both: one point on each makes
// 2, and channel 3 adds 1 mute change.
TEST_F(TimelineUndoOnController, TheQuestionIsAskedInEstonianWithTheRowCount) {
    LanguageFlag::shared().switchTo(true, false);
    c.faderAutomation().setFaderPoints({point(channel(1), {1, 0, 0, 0}), point(channel(3), {1, 0, 0, 0})});
    c.faderAutomation().setMuteCues({mute(channel(3), {1, 0, 0, 0})});
    state.selection.selectedLanes = {channel(1), channel(3)};
    prompts.answers.push_back(answer(0));
    TimelineUndo::laneMenuDeleteRows(model, channel(3));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Kas kustutan 2 rida?");
    EXPECT_EQ(prompts.alerts[0].information, "Eemaldatakse 2 punkti ja 1 mute'i muutust. Võta tagasi toob need tagasi.");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Kustuta", "Katkesta"}));
    EXPECT_TRUE(state.selection.selectedLanes.empty());
}

// With no points or mute changes there is nothing to warn about, so no answer is queued. The rows
// still go in one undo step for all three.
TEST_F(TimelineUndoOnController, RowsWithoutAutomationGoAtOnceWithoutAQuestion) {
    FaderSetup setup;
    setup.rows = {channel(1), channel(2), channel(3)};
    c.faderAutomation().setFaderSetup(setup);
    state.selection.selectedLanes = {channel(1), channel(2), channel(3)};
    TimelineUndo::laneMenuDeleteRows(model, channel(2));
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_TRUE(c.automationState().faderSetup.rows.empty());
    EXPECT_EQ(c.timelineState().timelineUndo.size(), 1u);
}

// Both channels are put in most of the setup's lists, so each check can show that channel 1 left
// and channel 2 stayed. The wave without a lane belongs to no row and must survive.
TEST_F(TimelineUndoOnController, DeletingRowsClearsTheirPointsMutesWavesAreasAndListsOnly) {
    AudioWave onLane;
    onLane.id = UUID::random();
    onLane.lane = channel(1);
    AudioWave ownRow;
    ownRow.id = UUID::random();
    c.wavesAndLevels().setAudioWaves({onLane, ownRow});
    c.faderAutomation().setFaderPoints({point(channel(1), {1, 0, 0, 0}), point(channel(2), {1, 0, 0, 0})});
    FaderSetup setup;
    setup.rows = {channel(1), channel(2)};
    setup.noRead = {channel(1), channel(2)};
    setup.write = {channel(1)};
    setup.shownSends = {panOf(1)};
    setup.muteRows = {channel(1)};
    setup.autoRanges = {AutoRange(channel(1), {1, 0, 0, 0}, {1, 0, 9, 0}, false),
                        AutoRange(channel(2), {1, 0, 0, 0}, {1, 0, 9, 0}, false)};
    c.faderAutomation().setFaderSetup(setup);
    state.selection.selectedDots = {UUID::random()};
    prompts.answers.push_back(answer(0));

    TimelineUndo::laneMenuDeleteRows(model, channel(1));
    const FaderSetup& after = c.automationState().faderSetup;
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
    EXPECT_EQ(c.levelsState().audioWaves, std::vector<AudioWave>{ownRow});
    EXPECT_EQ(after.rows, std::vector<FaderTrack>{channel(2)});
    EXPECT_EQ(after.noRead, std::vector<FaderTrack>{channel(2)});
    EXPECT_TRUE(after.write.empty());
    EXPECT_TRUE(after.shownSends.empty());
    // The mute row setting is not among the cleared lists: channel 1 stays in it although its row,
    // points and areas are gone.
    EXPECT_EQ(after.muteRows, std::vector<FaderTrack>{channel(1)});
    ASSERT_EQ(after.autoRanges.size(), 1u);
    EXPECT_EQ(after.autoRanges[0].track, channel(2));
    EXPECT_TRUE(state.selection.selectedDots.empty());
}

// Button 1 is Cancel. Apart from the points, the lane selection must stay, and no undo step may
// remain for an edit that did not happen.
TEST_F(TimelineUndoOnController, CancelChangesNothing) {
    c.faderAutomation().setFaderPoints({point(channel(1), {1, 0, 0, 0})});
    state.selection.selectedLanes = {channel(1)};
    prompts.answers.push_back(answer(1));
    TimelineUndo::laneMenuDeleteRows(model, channel(1));
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
    EXPECT_TRUE(c.timelineState().timelineUndo.empty());
    EXPECT_EQ(state.selection.selectedLanes.size(), 1u);
}

}  // namespace
}  // namespace tickwell
