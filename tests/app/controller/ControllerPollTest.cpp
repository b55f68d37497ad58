#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ControllerFixture.hpp"
#include "Eventually.hpp"
#include "QtEvents.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using Access = ControllerEnvironment::CaptureAccess;

class ControllerPoll : public testkit::ControllerFixture {
protected:
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }
};

EngineSnapshot inState(LockState state, std::optional<Timecode> tc = std::nullopt) {
    EngineSnapshot s;
    s.state = state;
    s.tc = tc;
    return s;
}

EngineSnapshot running(Timecode tc, FrameRate rate = FrameRate::fps25) {
    EngineSnapshot s;
    s.state = LockState::running;
    s.tc = tc;
    s.rate = rate;
    s.peakDB = -20;
    return s;
}

// Snapshots applied one after the other, and whether the clock displays must show each anew.
struct Applied {
    const char* what;
    std::function<void(EngineSnapshot&)> change;
    bool clockShown;
};

TEST_F(ControllerPoll, TheClockShowsOnlyVisibleChangesAndTheStatisticsEveryThirdSnapshot) {
    Controller& c = started();
    testkit::drainEvents();
    int clockChanges = 0;
    int statsChanges = 0;
    QObject::connect(&c.liveClock(), &LiveClock::changed, [&](LiveClock::Groups groups) {
        if (groups & LiveClock::Group::clock) ++clockChanges;
    });
    QObject::connect(&c.liveStats(), &LiveStats::changed, [&] { ++statsChanges; });

    const Applied steps[] = {
        {"a time code", [](EngineSnapshot& s) { s = running({1, 0, 0, 0}); }, true},
        {"the level", [](EngineSnapshot& s) { s.peakDB = -10; }, false},
        {"the counters and quality", [](EngineSnapshot& s) { s.goodFrames = 9; s.quality = 0.9; }, false},
        {"the measured rate", [](EngineSnapshot& s) { s.measuredFPS = 25.01; }, false},
        {"the next frame", [](EngineSnapshot& s) { s.tc = Timecode{1, 0, 0, 1}; }, true},
        {"the direction", [](EngineSnapshot& s) { s.reverse = true; }, true},
        {"the rate", [](EngineSnapshot& s) { s.rate = FrameRate::fps24; }, true},
        {"the state", [](EngineSnapshot& s) { s.state = LockState::flywheel; }, true},
        {"the level again", [](EngineSnapshot& s) { s.peakDB = -30; }, false},
    };
    EngineSnapshot s;
    int applied = 0;
    for (const Applied& step : steps) {
        SCOPED_TRACE(step.what);
        const int clockBefore = clockChanges;
        const int statsBefore = statsChanges;
        step.change(s);
        c.inputsOutputs().applySnapshot(s);
        ++applied;
        testkit::drainEvents();
        EXPECT_EQ(clockChanges - clockBefore, step.clockShown ? 1 : 0);
        EXPECT_EQ(statsChanges - statsBefore, applied % 3 == 0 ? 1 : 0);
        if (step.clockShown) {
            EXPECT_EQ(c.liveClock().snapshot(), s);
        }
    }
}

TEST_F(ControllerPoll, LockStateAndTimeCodePresenceArePublishedOnlyWhenTheyChange) {
    Controller& c = started();
    testkit::drainEvents();
    int engineReports = 0;
    QObject::connect(&c, &Controller::changed, [&](Controller::Groups groups) {
        if (groups & Controller::Group::engine) ++engineReports;
    });
    const std::pair<EngineSnapshot, int> steps[] = {
        {running({1, 0, 0, 0}), 1},
        {running({1, 0, 0, 1}), 0},
        {running({1, 0, 0, 2}, FrameRate::fps30), 0},
        {inState(LockState::flywheel, Timecode{1, 0, 0, 3}), 1},
        {inState(LockState::noCode), 1},
        {inState(LockState::noCode), 0},
    };
    for (const auto& [snapshot, reports] : steps) {
        const int before = engineReports;
        c.inputsOutputs().applySnapshot(snapshot);
        testkit::drainEvents();
        EXPECT_EQ(engineReports - before, reports);
        EXPECT_EQ(c.engineStatus().lockState, snapshot.state);
        EXPECT_EQ(c.engineStatus().hasTC, snapshot.tc.has_value());
    }
}

// A show's automation and the nominal rates it is played at, one after the other: the rate the
// show takes, and the notice after each.
struct RateCase {
    const char* what;
    bool points;
    std::optional<int> showFps;
    std::vector<FrameRate> played;
    std::optional<int> adopted;                    // the show's rate afterwards
    std::vector<std::optional<std::string>> notices;  // the notice after each rate
};

const std::string notice30 =
    "This show was made at 25 fps, the time code runs at 30 fps. Automation points are in frames, so their times shift slightly.";
const std::string notice24 =
    "This show was made at 25 fps, the time code runs at 24 fps. Automation points are in frames, so their times shift slightly.";

const RateCase rateCases[] = {
    {"a show without a rate takes the first it is played at", true, std::nullopt, {FrameRate::fps2997, FrameRate::fps2997df}, 30,
     {std::nullopt, std::nullopt}},
    {"a show without automation takes none", false, std::nullopt, {FrameRate::fps24}, std::nullopt, {std::nullopt}},
    {"a show at its own rate is not told", true, 25, {FrameRate::fps25}, 25, {std::nullopt}},
    {"a show without automation is not told", false, 25, {FrameRate::fps30}, 25, {std::nullopt}},
    {"each other rate is told once, until another rate was told",
     true,
     25,
     {FrameRate::fps2997, FrameRate::fps25, FrameRate::fps2997df, FrameRate::fps23976, FrameRate::fps30},
     25,
     {notice30, std::nullopt, std::nullopt, notice24, notice30}},
};

TEST_F(ControllerPoll, TheFaderAutomationTakesOrWarnsAboutTheRunningRate) {
    for (const RateCase& t : rateCases) {
        SCOPED_TRACE(t.what);
        Controller& c = started();
        // Set either way: the previous case's points may have reached the shared store.
        c.faderAutomation().setFaderPoints(t.points ? std::vector{FaderPoint(UUID::random(), {1, 0, 0, 0}, FaderTrack{}, -10)}
                                  : std::vector<FaderPoint>{});
        FaderSetup setup;
        setup.fps = t.showFps;
        c.faderAutomation().setFaderSetup(setup);
        testkit::drainEvents();
        bool told = false;
        const QMetaObject::Connection connection = QObject::connect(&c, &Controller::changed, [&](Controller::Groups groups) {
            if (groups & Controller::Group::faderEngine) told = true;
        });
        // The notice after each rate, when that rate gave one.
        std::vector<std::optional<std::string>> notices;
        Timecode tc{1, 0, 0, 0};
        for (const FrameRate rate : t.played) {
            told = false;
            c.inputsOutputs().applySnapshot(running(tc, rate));
            testkit::drainEvents();
            tc = tc.next(rate);
            notices.push_back(told ? c.faderEngineState().faderNotice : std::nullopt);
        }
        QObject::disconnect(connection);
        EXPECT_EQ(c.automationState().faderSetup.fps, t.adopted);
        EXPECT_EQ(notices, t.notices);
    }
}

TEST_F(ControllerPoll, TheRateNoticeIsInTheLanguageShown) {
    Controller& c = started();
    c.setEstonian(true);
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 0, 0}, FaderTrack{}, -10)});
    FaderSetup setup;
    setup.fps = 30;
    c.faderAutomation().setFaderSetup(setup);
    c.inputsOutputs().applySnapshot(running({1, 0, 0, 0}, FrameRate::fps25));
    EXPECT_EQ(c.faderEngineState().faderNotice,
              "See show tehti 30 fps-iga, timecode jookseb 25 fps-iga. Automaatika punktid on kaadrites, nende ajad nihkuvad veidi.");
}

TEST_F(ControllerPoll, AStoppedInputFreezesTheCountAndClearsTheActivityFlags) {
    Controller& c = started();
    c.inputsOutputs().refreshDevices();
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    ASSERT_TRUE(eventually([&] {
        c.poll();
        return c.liveClock().snapshot().tc.has_value();
    }));
    c.inputsOutputs().setDeviceUID(std::nullopt);
    const EngineSnapshot shown = c.liveClock().snapshot();
    for (int i = 0; i < 5; ++i) {
        clock.advance(std::chrono::seconds(2));
        c.poll();
    }
    EXPECT_FALSE(c.engineStatus().audioStalled) << "a stopped input is no stalled one";
    EXPECT_FALSE(c.engineStatus().mtcSending);
    EXPECT_EQ(c.liveClock().snapshot(), shown);
}

TEST_F(ControllerPoll, AFreshInputHasASecondBeforeItCountsAsStalled) {
    Controller& c = started();
    c.inputsOutputs().refreshDevices();
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    // Pairs of polls `gap` apart on the steady clock, the first right after a new block: only the
    // time since the last new block decides. A pair's answer is taken as `wanted` says, tried for
    // up to 30 s, as polls can outlast the test signal's 10 ms blocks on a loaded machine.
    std::uint64_t seen = c.audioInput().blocks();  // no poll so far saw more
    const auto pairs = [&](std::chrono::milliseconds gap, auto wanted) {
        for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < giveUp;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));  // a new block for the first poll
            const std::uint64_t before = c.audioInput().blocks();
            c.poll();
            // The count only grows: the same on both sides, the first poll saw it, and it was new.
            const bool fresh = before > seen && c.audioInput().blocks() == before;
            clock.advance(gap);
            c.poll();
            seen = c.audioInput().blocks();
            if (const std::optional<bool> answer = wanted(fresh, c.engineStatus().audioStalled)) return answer;
        }
        return std::optional<bool>();
    };
    // Under a second after a new block: never stalled, whatever came during the pair.
    EXPECT_EQ(pairs(std::chrono::milliseconds(900), [](bool fresh, bool stalled) { return fresh ? std::optional(stalled) : std::nullopt; }),
              false);
    // Over a second: stalled, unless a block came while the pair ran; tried until a pair saw none.
    EXPECT_EQ(pairs(std::chrono::milliseconds(1100), [](bool, bool stalled) { return stalled ? std::optional(true) : std::nullopt; }),
              true);
    EXPECT_TRUE(eventually([&] {
        c.poll();
        return !c.engineStatus().audioStalled;
    })) << "a new block ends the stall";
}

// What the capture permission says, what the engineer answers, and what the program shows.
struct AccessCase {
    const char* what;
    bool demo;
    Access access;
    std::optional<bool> answer;  // none: the question is never asked
    bool micDenied;
};

const AccessCase accessCases[] = {
    {"Linux: always allowed", false, Access::allowed, std::nullopt, false},
    {"refused before", false, Access::denied, std::nullopt, true},
    {"asked and granted", false, Access::undecided, true, false},
    {"asked and refused", false, Access::undecided, false, true},
    {"demonstration mode asks nothing", true, Access::denied, std::nullopt, false},
};

TEST_F(ControllerPoll, TheCapturePermissionIsReadOnceAndAnAnswerOpensTheInputAgain) {
    for (const AccessCase& t : accessCases) {
        SCOPED_TRACE(t.what);
        std::atomic<int> asked = 0;
        std::function<void(bool)> answer;  // held until the input runs
        Controller& c = makeController(t.demo, [&](ControllerEnvironment& env) {
            env.captureAccess = [&] { return t.access; };
            env.askCaptureAccess = [&](std::function<void(bool)> reply) {
                ++asked;
                answer = std::move(reply);
            };
        });
        c.start();  // start-up asks
        c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
        // Half a second of blocks, so that a restart's count stays below it for as long again,
        // however late the check below comes round on a loaded machine.
        ASSERT_TRUE(eventually([&] { return c.audioInput().blocks() >= 50; }));
        const std::uint64_t before = c.audioInput().blocks();
        if (answer) {
            // Answered on another thread, as the system does.
            std::thread([answer, granted = t.answer.value_or(false)] { answer(granted); }).detach();
        }
        if (t.answer) {
            ASSERT_TRUE(testkit::spinUntil([&] { return c.audioInput().blocks() < before; })) << "the input was not opened again";
        }
        testkit::drainEvents();
        EXPECT_EQ(asked, t.answer ? 1 : 0);
        EXPECT_EQ(c.inputState().micDenied, t.micDenied);
        EXPECT_TRUE(c.audioInput().snapshot());
    }
}

}  // namespace
}  // namespace tickwell
