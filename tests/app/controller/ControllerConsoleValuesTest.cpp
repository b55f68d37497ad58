/*
 * Runs a Controller against a fake console and checks when levels, names and sends are read, what
 * a read stores and what is later built from the stored values. The fixture installs a responder
 * that answers the handshake and the aux requests, withConsole() makes that console the chosen
 * one, and reads() starts a read and tells whether it went ahead. The spacing between reads
 * follows the fixture's clock, which tests advance by hand, while replies need the event loop to
 * be spun for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "console/WOICommands.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;

// Strip indexes start at 0, so ch5 is index 4 and is labelled "Ch 5".
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};
const FaderTrack ch5{FaderTrack::channel, 4};

// What the fake console holds: channel 1 "Kick" at +6 dB, channel 2
// "Channel 2" (a default name) at -5 dB; and the sends of any aux asked for.
const WOI::Message channels("/Channels", {std::int32_t{2}, "Kick", std::int32_t{0}, std::int32_t{0}, 6.0, "Channel 2",
                                          std::int32_t{0}, std::int32_t{1}, -5.0});

// The responder keeps no state: its replies depend only on the message received, so every read of
// a test sees the same levels.
FakeConsole::Responder consoleAnswers() {
    return [](const FakeConsole::Received& r) {
        std::vector<WOI::Message> replies;
        const auto& args = r.message.args;
        // The size check has to come before args[2], so a shorter handshake gets no reply instead
        // of an index past the end.
        if (r.message.address == "/handshake" && args.size() >= 3 && args[0].intValue() == 1 && args[2].intValue() == 1) {
            replies.push_back(channels);
        }
        if (r.message.address == "/Set/AuxId") {
            // at() throws if the argument is absent, and the dereference needs it to be an
            // integer. The number is sent back first in the reply, which ties the levels to the
            // aux asked for.
            const auto aux = static_cast<std::int32_t>(*args.at(0).intValue());
            replies.push_back(WOI::Message("/Notify/Sends", {aux, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, -20.0,
                                                             std::int32_t{0}, std::int32_t{1}, -6.0}));
        }
        return replies;
    };
}

class ControllerConsoleValues : public testkit::ControllerFixture {
protected:
    FakeConsole fake;

    // The responder has to be in place before a Controller connects, or the handshake would go
    // unanswered and no read could bring values.
    ControllerConsoleValues() { fake.setResponder(consoleAnswers()); }

    // A started Controller with the fake console chosen and found.
    Controller& withConsole(bool demo = false) {
        // The choice is stored before started() so the Controller comes up with it. In
        // demonstration mode nothing is stored, because there the console is picked from the list
        // itself.
        if (!demo) store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started(demo);
        c.scenes().updateConsoles({fake.console()});
        return c;
    }
    // Asks for a read; true when one went ahead (its `done` waits for the reader), false when
    // `done` ran at once. Waits for the read to finish.
    bool reads(Controller& c, bool force, std::vector<FaderTrack> tracks) {
        bool done = false;
        c.faderAutomation().readConsoleValues(force, std::move(tracks), {}, [&] { done = true; });
        // A refused read runs the callback inside the call, so the flag is already true here. A
        // read that went ahead needs the event loop first, which tells the two apart without
        // asking the Controller.
        if (done) return false;
        EXPECT_TRUE(testkit::spinUntil([&] { return done; }));
        return true;
    }
    // Collects the aux numbers in the order received since the start of the test. A caller
    // interested in one read must cut off the earlier ones.
    std::vector<std::int64_t> auxesAsked() const {
        std::vector<std::int64_t> asked;
        for (const auto& r : fake.received("/Set/AuxId")) asked.push_back(*r.message.args.at(0).intValue());
        return asked;
    }
};

TEST_F(ControllerConsoleValues, WithoutAChosenConsoleNothingIsReadAndDoneRunsAtOnce) {
    Controller& c = started();
    c.scenes().updateConsoles({fake.console()});
    // Even a forced read is refused: the console is in the list, but no ID was stored. The missing
    // connection shows that it was not even tried.
    EXPECT_FALSE(reads(c, true, {ch1}));
    EXPECT_TRUE(fake.connections().empty());
}

TEST_F(ControllerConsoleValues, ReadsLevelsAndNamesOfStripsNotValuedOrTriedYet) {
    Controller& c = withConsole();
    const auto rev = c.timelineRev();
    ASSERT_TRUE(reads(c, false, {ch1}));
    const auto& values = c.consoleValuesState().consoleValues;
    // Only channel 1 was asked for, yet channel 2 gets its -5 dB as well, because one reply lists
    // both.
    EXPECT_EQ(values.at(ch1), 6);
    EXPECT_EQ(values.at(ch2), -5);
    EXPECT_GT(c.timelineRev(), rev);
    EXPECT_EQ(c.consoleValuesState().faderNames.at(ch1), "Kick");
    EXPECT_EQ(c.faderAutomation().trackLabel(ch1), "Ch 1  Kick");
    EXPECT_EQ(c.faderAutomation().trackLabel(ch2), "Ch 2") << "the console's default name is no name";

    // Gets past the two-second spacing, so the refusals below can only come from the values
    // already known.
    clock.advance(3s);
    EXPECT_FALSE(reads(c, false, {ch1, ch2})) << "every strip has a value";
    EXPECT_FALSE(reads(c, false, {})) << "values are known";
    EXPECT_TRUE(reads(c, true, {})) << "forced";
}

TEST_F(ControllerConsoleValues, UnforcedReadsComeAtMostEveryTwoSecondsAndAStripTriedIsNotAskedAgain) {
    Controller& c = withConsole();
    ASSERT_TRUE(reads(c, false, {ch3}));  // the console reports no channel 3
    // This refusal must not mark channel 5 as tried; the read two steps later depends on that.
    EXPECT_FALSE(reads(c, false, {ch5})) << "within 2 s of the last read";
    clock.advance(2100ms);
    EXPECT_FALSE(reads(c, false, {ch3})) << "channel 3 was tried";
    EXPECT_TRUE(reads(c, false, {ch5})) << "channel 5 was left untried";
    // Of the four calls two went ahead, with one connection each.
    EXPECT_EQ(fake.connections().size(), 2u);
}

TEST_F(ControllerConsoleValues, ResettingForgetsValuesAndTriesSoTheNextReadGoesAheadAtOnce) {
    Controller& c = withConsole();
    ASSERT_TRUE(reads(c, false, {ch1, ch3}));
    const auto rev = c.timelineRev();
    // The clock is not advanced after this, so the next read also proves that the time of the last
    // read was forgotten.
    c.faderAutomation().resetConsoleValues(0ms);
    EXPECT_TRUE(c.consoleValuesState().consoleValues.empty());
    EXPECT_GT(c.timelineRev(), rev);
    EXPECT_TRUE(reads(c, false, {ch3})) << "channel 3 is untried again and the spacing starts afresh";
}

TEST_F(ControllerConsoleValues, NamesAreReadThroughTheFaderLinkOnlyWhileAutomationIsOff) {
    fake.setGreeting({WOI::Message("/Aux/Channels", {"Kick", 0, 0, 1, 2, 3, 4, 5, 6, 7, 8})});
    Controller& c = withConsole();
    c.faderAutomation().setFaderMode(FaderMode::on);
    // The link's own connection must be counted in `before`, otherwise it would look like one made
    // by the names-only read.
    ASSERT_TRUE(fake.waitForConnections(1));
    const auto before = fake.connections().size();
    c.faderAutomation().readConsoleNames(true);
    // The condition never holds, so the loop runs for the full 300 ms and gives an unwanted
    // connection time to show up.
    testkit::spinUntil([] { return false; }, 300ms);
    EXPECT_EQ(fake.connections().size(), before) << "a names-only read while automation is on";

    c.faderAutomation().setFaderMode(FaderMode::off);
    c.faderAutomation().readConsoleNames(true);
    ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderNames.contains(ch1); }));
    EXPECT_EQ(c.consoleValuesState().faderNames.at(ch1), "Kick");
}

TEST_F(ControllerConsoleValues, NoUnforcedReadWhileAutomationPlays) {
    Controller& c = withConsole();
    // Playing takes both a running time code and automation switched on; the last step keeps the
    // first and drops the second.
    EngineSnapshot running;
    running.state = LockState::running;
    running.tc = Timecode{1, 0, 0, 0};
    running.rate = FrameRate::fps25;
    c.inputsOutputs().applySnapshot(running);
    c.faderAutomation().setFaderMode(FaderMode::on);
    EXPECT_FALSE(reads(c, false, {ch1})) << "a read while automation plays";
    EXPECT_TRUE(reads(c, true, {ch1})) << "forced";
    clock.advance(3s);
    c.faderAutomation().setFaderMode(FaderMode::off);
    // Channel 3 is used because the forced read already brought values for channels 1 and 2, which
    // would be a reason of their own to refuse.
    EXPECT_TRUE(reads(c, false, {ch3})) << "time code runs, automation is off";
}

TEST_F(ControllerConsoleValues, AsksForTheSendsOfTheAutomationAndTheStripsBelowTheTargetCount) {
    Controller& c = withConsole();
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 0, 0}, FaderTrack{0, 3, 5}, -10)});
    c.faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 0, 0}, FaderTrack{0, 3, 1}, true}});
    c.faderAutomation().setSendRow(FaderTrack{0, 6, 5}, true);  // an unforced read of its own, asking for aux 5
    ASSERT_TRUE(testkit::spinUntil([&] { return !c.consoleValuesState().consoleValues.empty(); }));
    // Aux 5 is wanted by a point and by the send row but is asked for once, and the numbers go out
    // in rising order although the mute cue's aux 1 was set second.
    EXPECT_EQ(auxesAsked(), (std::vector<std::int64_t>{1, 5}));
    clock.advance(3s);
    const auto before = auxesAsked().size();
    // The pan asks for no aux, 30 is beyond the 24 send targets and is dropped, and 23 is the last
    // one allowed. Together with the automation's own 1 and 5 that leaves 1, 5, 23.
    ASSERT_TRUE(reads(c, true, {FaderTrack::pan(ch1), FaderTrack{0, 0, 30}, FaderTrack{0, 0, 23}}));
    const std::vector<std::int64_t> all = auxesAsked();
    const std::vector<std::int64_t> asked(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1, 5, 23}));
}

TEST_F(ControllerConsoleValues, InDemonstrationModeALocalConsoleIsUsedAndItsNamesAreNotKept) {
    Controller& c = withConsole(true);
    ASSERT_TRUE(reads(c, false, {ch1}));
    EXPECT_EQ(c.consoleValuesState().consoleValues.at(ch1), 6);
    EXPECT_TRUE(c.consoleValuesState().faderNames.empty());
}

TEST_F(ControllerConsoleValues, TakesPointsFromTheConsoleValuesAndNamesTheStripsWithout) {
    Controller& c = withConsole();
    ASSERT_TRUE(reads(c, false, {ch1}));
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {0, 0, 0, 0}, ch1, -30), FaderPoint(UUID::random(), {0, 0, 1, 0}, ch1, -30)});
    const auto rev = c.timelineRev();
    // The position of -2 ends up at 00:00:00:00, where the -30 dB point is replaced by the
    // console's 6 dB, so there are still two points. Channel 5 has no value and gets no point,
    // only a mention in the notice.
    c.faderAutomation().addPointsFromConsole({ch1, ch5}, -2, 25);
    const std::vector<FaderPoint>& points = c.automationState().faderPoints;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].tc, (Timecode{0, 0, 0, 0}));
    EXPECT_EQ(points[0].level, 6);
    EXPECT_EQ(points[1].tc, (Timecode{0, 0, 1, 0})) << "a point at another time stays";
    EXPECT_GT(c.timelineRev(), rev);
    EXPECT_EQ(c.faderEngineState().faderNotice, "No value from LV1 for: Ch 5");
}

TEST_F(ControllerConsoleValues, LabelsSendTargetsAndPickerListsFollowTheConsoleOrItsDefaults) {
    Controller& c = started();
    c.faderAutomation().setFaderNames({{ch5, "Vox"}, {FaderTrack{FaderTrack::fx, 2}, "Hall"}});
    // A send label joins two names: index 4 is the strip "Vox", and send target 2 takes its name
    // from the third FX strip, "Hall".
    EXPECT_EQ(c.faderAutomation().trackLabel(FaderTrack{0, 4, 2}), "Ch 5  Vox  \u2192  FX 3  Hall");
    EXPECT_EQ(c.faderAutomation().auxLabel(-1), "Pan");
    // An index past the 24 targets still gets a label, its number plus one.
    EXPECT_EQ(c.faderAutomation().auxLabel(40), "Aux 41");
    EXPECT_EQ(c.faderAutomation().sendTargets().size(), 24u);
    EXPECT_EQ(c.faderAutomation().consoleTracks().size(), 107u);
    const std::vector<FaderTrack> choices = c.faderAutomation().faderChoices();
    ASSERT_EQ(choices.size(), 2000u);
    EXPECT_EQ(choices.front(), FaderTrack::pan(ch1));
    c.setEstonian(true);
    EXPECT_EQ(c.faderAutomation().auxLabel(-1), "Panoraam");
    c.setEstonian(false);
}

}  // namespace
}  // namespace tickwell
