/*
 * Checks when the Controller emits its changed signal and which groups the signal carries. The
 * fixture starts a Controller, empties the event queue and then collects emissions in a vector, so
 * a test counts from zero. Tests make their sets, drain the event loop to let a pending signal
 * out, and compare what was collected. Effects that no group shows are read from the timeline
 * revision, the reopened settings or the player's state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"

namespace tickwell {
namespace {

using Group = Controller::Group;
using Groups = Controller::Groups;

class ControllerObservation : public testkit::ControllerFixture {
protected:
    // The drain has to come before the connect, or the groups marked during start-up would land in
    // reports as well. A test that called started() directly would collect nothing.
    Controller& observed() {
        Controller& c = started();
        testkit::drainEvents();  // what start-up changed
        QObject::connect(&c, &Controller::changed, [this](Groups groups) { reports.push_back(groups); });
        return c;
    }
    std::vector<Groups> reports;
};

TEST_F(ControllerObservation, SetsInOneTurnGiveOneSignalWithEveryGroup) {
    Controller& c = observed();
    // Two sets of one group still give a single mark, and the empty point list further down marks
    // automation too.
    c.inputsOutputs().setChannel(1);
    c.inputsOutputs().setChannel(2);
    c.inputsOutputs().setOscPort("9000");
    c.setConfirmRowDelete(false);
    c.faderAutomation().setFaderPoints({});
    EXPECT_TRUE(reports.empty()) << "the signal waits for the event loop";
    testkit::drainEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Groups(Group::input) | Group::outputs | Group::preferences | Group::automation);

    testkit::drainEvents();
    EXPECT_EQ(reports.size(), 1u) << "a turn without sets reports nothing";
    c.scenes().setSceneChannel(3);
    testkit::drainEvents();
    ASSERT_EQ(reports.size(), 2u);
    // Equality, not a mere test for the bit: groups from the first signal must not be carried over
    // into the second.
    EXPECT_EQ(reports[1], Groups(Group::sceneRecall));
}

TEST_F(ControllerObservation, ValuesThatReactOnlyWhenChangedMarkNothingWhenEqual) {
    Controller& c = observed();
    const std::int64_t revision = c.timelineRev();
    c.faderAutomation().setFaderSetup(c.automationState().faderSetup);
    c.faderAutomation().setSceneFade(c.automationState().sceneFade);
    c.faderAutomation().setFaderNames(c.consoleValuesState().faderNames);
    testkit::drainEvents();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(c.timelineRev(), revision);
}

TEST_F(ControllerObservation, SettingsReactOnEverySetAlsoWithAnUnchangedValue) {
    Controller& c = observed();
    c.inputsOutputs().setOscPort(c.outputState().oscPort);
    c.setConfirmRowDelete(c.preferenceState().confirmRowDelete);
    testkit::drainEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Groups(Group::outputs) | Group::preferences);
    // The test wrote back the value it had read, so 53000 shows that an unchanged setting was
    // stored again.
    EXPECT_EQ(reopened()->text("oscPort"), "53000");
    EXPECT_EQ(reopened()->flag("confirmRowDelete"), true);
}

TEST_F(ControllerObservation, HandMovesReachThePlayerAndTheHeldStripsChangeOnlyWithTheirSet) {
    Controller& c = observed();
    const FaderTrack one{0, 0, std::nullopt};
    const FaderTrack two{0, 1, std::nullopt};
    const auto now = clock.now();
    c.faderAutomation().setManualMoves({{one, now}});
    testkit::drainEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{one});

    const auto later = now + std::chrono::seconds(1);
    c.faderAutomation().setManualMoves({{one, later}});
    testkit::drainEvents();
    EXPECT_EQ(reports.size(), 1u) << "the same strips: the held set did not change";
    // The new time reaches the player although nothing was signalled, so code that needs the times
    // can't rely on changed.
    c.faderPlayer().withState([&](const FaderPlayer::State& state) { EXPECT_EQ(state.held.at(one).at, later); });

    c.faderAutomation().setManualMoves({{one, later}, {two, later}});
    testkit::drainEvents();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], Groups(Group::faderEngine));
    EXPECT_EQ(c.faderEngineState().manualTracks.size(), 2u);
}

}  // namespace
}  // namespace tickwell
