#include <gtest/gtest.h>
#include <pthread.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "HeapCounter.hpp"
#include "HeldQueue.hpp"
#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "console/LV1Link.hpp"
#include "console/LV1Net.hpp"
#include "console/WOICommands.hpp"
#include "console/WOIReports.hpp"
#include "platform/MainQueue.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Phase = LV1LinkState::Phase;
using Clock = std::chrono::steady_clock;

// The real pauses divided by 20, so that a run of retries takes two seconds.
LV1Link::Timing fastTiming() {
    LV1Link::Timing timing;
    timing.retryPauses = {100ms, 150ms, 250ms, 400ms, 500ms};
    timing.retryMargin = 5ms;
    timing.newSessionPause = 100ms;
    timing.tracksDelay = 100ms;
    return timing;
}

LV1LinkState fresh(Phase phase) {
    LV1LinkState state;
    state.phase = phase;
    return state;
}

bool onThreadNamed(const std::string& name) {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    return name.starts_with(buffer) && buffer[0] != '\0';
}

// A link with a fake console over loopback; what the link tells its owner is recorded on the
// main thread (meters on the link's queue), together with any callback on the wrong thread.
struct LV1LinkWithFakeConsole : ::testing::Test {
    testkit::TestApplication<> app;
    testkit::ManualClock clock;
    FakeConsole console;

    struct TimedState {
        Clock::time_point at;
        LV1LinkState state;
    };
    std::vector<TimedState> states;
    std::vector<std::vector<LV1Console>> consoleLists;
    std::vector<int> sceneIndexes;
    std::vector<std::pair<int, std::optional<std::string>>> recalled;
    std::vector<std::vector<FaderTrack>> trackLists;
    std::mutex metersMutex;
    std::vector<std::unordered_map<FaderTrack, double>> meterReports;
    std::atomic<int> wrongThread = 0;
    std::unique_ptr<LV1Link> link;

    LV1LinkWithFakeConsole() { makeLink(fastTiming()); }
    ~LV1LinkWithFakeConsole() override {
        link.reset();
        LV1Net::setSelectedAdapter(std::nullopt);
    }

    void makeLink(const LV1Link::Timing& timing) {
        link = std::make_unique<LV1Link>(timing, [this] { return clock.now(); });
        const auto onMain = [this] {
            if (!MainQueue::isCurrent()) ++wrongThread;
        };
        link->onConsoles = [=, this](const std::vector<LV1Console>& list) {
            onMain();
            consoleLists.push_back(list);
        };
        link->onState = [=, this](const LV1LinkState& state) {
            onMain();
            states.push_back({Clock::now(), state});
        };
        link->onSceneIndex = [=, this](int n) {
            onMain();
            sceneIndexes.push_back(n);
        };
        link->onSceneRecalled = [=, this](int n, const std::optional<std::string>& name) {
            onMain();
            recalled.emplace_back(n, name);
        };
        link->onTracks = [=, this](const std::vector<FaderTrack>& tracks) {
            onMain();
            trackLists.push_back(tracks);
        };
        link->onMeters = [this](const std::unordered_map<FaderTrack, double>& levels) {
            if (!onThreadNamed("tallowbrook.lv1link")) ++wrongThread;
            std::lock_guard guard(metersMutex);
            meterReports.push_back(levels);
        };
    }

    void announce() { link->handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", console.port(), {"127.0.0.1"}, {}}, std::nullopt); }
    void connect() {
        link->selectConsole("fake-lv1");
        announce();
        ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.phase == Phase::connected; }));
    }
    // Runs the main queue until the newest published state satisfies `condition`.
    template <class Condition>
    bool waitFor(Condition condition, std::chrono::milliseconds timeout = 5s) {
        return testkit::spinUntil([&] { return !states.empty() && condition(states.back().state); }, timeout);
    }
    bool waitForPhase(Phase phase) {
        return waitFor([phase](const LV1LinkState& s) { return s.phase == phase; });
    }
    // Sends `messages`, then a report of its own, and waits until the link has handled them all.
    void deliver(const std::vector<WOI::Message>& messages) {
        static int sentinel = 0;
        for (const auto& message : messages) console.send(message);
        const std::string version = "sentinel " + std::to_string(++sentinel);
        console.send(FakeConsole::serviceVersion(version));
        ASSERT_TRUE(waitFor([&](const LV1LinkState& s) { return s.version == version; }));
        testkit::drainEvents();
    }
    // When the published phase changed to `phase`.
    std::vector<Clock::time_point> entered(Phase phase) const {
        std::vector<Clock::time_point> times;
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].state.phase == phase && (i == 0 || states[i - 1].state.phase != phase)) times.push_back(states[i].at);
        }
        return times;
    }
    const LV1LinkState& last() const { return states.back().state; }
    std::size_t goodbyes() const {
        const auto all = console.received("/handshake");
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const auto& r) {
            return r.message == WOI::goodbye(6);
        }));
    }
};

TEST_F(LV1LinkWithFakeConsole, ConnectsToTheChosenConsoleAndFollowsItsReports) {
    console.setGreeting({FakeConsole::serviceVersion("1.2.3"), FakeConsole::sessionID("session-7"),
                         FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}}), FakeConsole::sceneName("Verse")});
    link->selectConsole("fake-lv1");
    ASSERT_TRUE(waitForPhase(Phase::searching));
    EXPECT_FALSE(link->isConnected());
    announce();
    ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.currentIndex.has_value(); }));

    EXPECT_EQ(last().phase, Phase::connected);
    EXPECT_EQ(last().consoleName, "Fake LV1");
    EXPECT_EQ(last().version, "1.2.3");
    EXPECT_EQ(last().sessionID, "session-7");
    EXPECT_EQ(last().scenes, (LV1Link::Scenes{{1, "Intro"}, {2, "Verse"}}));
    EXPECT_EQ(last().currentName, "Verse");
    EXPECT_EQ(last().currentIndex, 2);
    EXPECT_EQ(last().error, std::nullopt);
    EXPECT_TRUE(link->isConnected());
    testkit::drainEvents();
    EXPECT_EQ(sceneIndexes, std::vector<int>{2});
    ASSERT_EQ(console.connections().size(), 1u);
    EXPECT_EQ(console.connections()[0].clientType, 6);
    ASSERT_FALSE(consoleLists.empty());
    ASSERT_EQ(consoleLists.back().size(), 1u);
    EXPECT_EQ(consoleLists.back()[0].name, "Fake LV1");

    // Every published state differs from the one before it.
    for (std::size_t i = 1; i < states.size(); ++i) EXPECT_NE(states[i].state, states[i - 1].state);
    EXPECT_EQ(states[0].state.phase, Phase::searching);
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(LV1LinkWithFakeConsole, TakesTheCurrentSceneFromItsNameOnlyWhenTheNameIsUnique) {
    connect();
    deliver({FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}, {3, "Verse"}}), FakeConsole::sceneName("Verse")});
    EXPECT_EQ(last().currentIndex, std::nullopt);
    EXPECT_TRUE(sceneIndexes.empty());

    deliver({FakeConsole::sceneName("Intro")});
    EXPECT_EQ(last().currentIndex, 1);
    EXPECT_EQ(sceneIndexes, std::vector<int>{1});

    // Known already: not told again.
    deliver({FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}, {3, "Verse"}, {4, "Outro"}})});
    EXPECT_EQ(sceneIndexes, std::vector<int>{1});
    EXPECT_TRUE(recalled.empty());
}

TEST_F(LV1LinkWithFakeConsole, ReportsEveryCurrentSceneIndexWithTheSceneName) {
    connect();
    deliver({FakeConsole::sceneList({{5, "Bridge"}}), FakeConsole::currentSceneIndex(4), FakeConsole::currentSceneIndex(4),
             FakeConsole::currentSceneIndex(8), WOI::Message("/Notify/CurSceneIndex", {std::int32_t{100000}}),
             WOI::Message("/Notify/CurSceneIndex", {std::int32_t{-1}}), WOI::Message("/Notify/CurSceneIndex", {"4"})});
    EXPECT_EQ(sceneIndexes, (std::vector<int>{5, 5, 9}));
    using Recalled = std::pair<int, std::optional<std::string>>;
    EXPECT_EQ(recalled, (std::vector<Recalled>{{5, "Bridge"}, {5, "Bridge"}, {9, std::nullopt}}));
    EXPECT_EQ(last().currentIndex, 9);
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(LV1LinkWithFakeConsole, KeepsAnEmptySceneListAsAListAndIgnoresUnusableOnes) {
    connect();
    deliver({FakeConsole::sceneList({})});
    EXPECT_EQ(last().scenes, LV1Link::Scenes{});
    EXPECT_FALSE(link->recallScene(1, std::nullopt));

    deliver({FakeConsole::sceneList({{1, "Intro"}}), WOI::Message("/Notify/SceneList", {"three"})});
    EXPECT_EQ(last().scenes, (LV1Link::Scenes{{1, "Intro"}}));
}

// A recall due later leaves at its time, not when it was handed over; one due in the past at once.
TEST_F(LV1LinkWithFakeConsole, ARecallDueLaterIsSentAtItsTime) {
    connect();
    deliver({FakeConsole::sceneList({{2, "Verse"}, {7, "Outro"}})});
    const Clock::time_point due = Clock::now() + 200ms;
    ASSERT_TRUE(link->recallScene(7, std::nullopt, due));
    ASSERT_TRUE(link->recallScene(2, std::nullopt, Clock::now() - 1s));
    ASSERT_TRUE(console.waitForMessages("/Scene/Recall", 2));
    const auto received = console.received("/Scene/Recall");
    EXPECT_EQ(received[0].message, WOI::recall("Verse"));
    EXPECT_EQ(received[1].message, WOI::recall("Outro"));
    EXPECT_GE(received[1].at, due);
}

TEST_F(LV1LinkWithFakeConsole, RecallsScenesByNameAndRefusesWhatItCannotFind) {
    EXPECT_FALSE(link->recallScene(1, std::nullopt));  // not connected
    connect();
    EXPECT_FALSE(link->recallScene(7, std::nullopt));  // no list yet
    deliver({FakeConsole::sceneList({{2, "Verse"}, {3, "Verse"}, {6, ""}, {7, "Outro"}})});

    struct Case {
        int number;
        std::optional<std::string> name;
        bool queued;
    };
    const std::vector<Case> cases{
        {7, std::nullopt, true},  // looked up by number
        {1, "Verse", true},       // by name, whatever the number
        {7, "", true},            // an empty name counts as none
        {7, "Encore", false},     // no scene of that name
        {9, std::nullopt, false}, // no such number
        {6, std::nullopt, false}, // a scene without a name cannot be recalled by name
    };
    for (const Case& c : cases) EXPECT_EQ(link->recallScene(c.number, c.name), c.queued) << c.number;
    ASSERT_TRUE(console.waitForMessages("/Scene/Recall", 3));
    std::vector<WOI::Message> sent;
    for (const auto& r : console.received("/Scene/Recall")) sent.push_back(r.message);
    EXPECT_EQ(sent, (std::vector<WOI::Message>{WOI::recall("Outro"), WOI::recall("Verse"), WOI::recall("Outro")}));

    console.hangUp();
    ASSERT_TRUE(waitForPhase(Phase::lost));
    EXPECT_FALSE(link->isConnected());
    EXPECT_FALSE(link->recallScene(7, std::nullopt));
}

// Recalls come from the audio thread: handing one over neither allocates nor frees. A queue that
// the link has not emptied refuses the recall (the caller gives the cue back to its scheduler)
// and counts it; the recalls it took go out.
TEST_F(LV1LinkWithFakeConsole, RecallsAllocateNothingAndAFullQueueRefusesAndCountsTheRest) {
    connect();
    deliver({FakeConsole::sceneList({{2, "Verse"}, {7, "Outro"}})});
    const std::optional<std::string> verse = "Verse";
    const std::optional<std::string> none;
    testkit::HeldQueue held(link->queue());
    std::size_t taken = 0;
    {
        const testkit::HeapCounter counter;
        for (std::size_t i = 0; i < LV1Link::recallCapacity; ++i) taken += link->recallScene(7, i % 2 == 0 ? verse : none);
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    EXPECT_EQ(taken, LV1Link::recallCapacity);
    EXPECT_FALSE(link->recallScene(2, std::nullopt));
    EXPECT_EQ(link->refusedRecalls(), 1u);
    held.release();
    ASSERT_TRUE(console.waitForMessages("/Scene/Recall", LV1Link::recallCapacity));
    const auto received = console.received("/Scene/Recall");
    EXPECT_EQ(received.front().message, WOI::recall("Verse"));
    EXPECT_EQ(received.back().message, WOI::recall("Outro"));
    deliver({});
    EXPECT_EQ(console.received("/Scene/Recall").size(), LV1Link::recallCapacity);
}

// A recall names the scene in the list it was checked against: a list that changes before the
// recall leaves keeps a named scene that is still there, under whatever number.
TEST_F(LV1LinkWithFakeConsole, ARecallByNameFollowsItsSceneToAnotherNumber) {
    connect();
    deliver({FakeConsole::sceneList({{2, "Verse"}, {7, "Outro"}})});
    ASSERT_TRUE(link->recallScene(2, std::string("Verse"), Clock::now() + 300ms));
    deliver({FakeConsole::sceneList({{3, "Verse"}, {7, "Outro"}})});
    ASSERT_TRUE(console.waitForMessages("/Scene/Recall"));
    EXPECT_EQ(console.received("/Scene/Recall")[0].message, WOI::recall("Verse"));
}

// While the main thread is busy, the lists of a burst wait as one state: the newest.
TEST_F(LV1LinkWithFakeConsole, ABurstOfSceneListsReachesABusyMainThreadAsTheNewestOnly) {
    connect();
    deliver({FakeConsole::sceneList({{1, "Intro"}})});
    const std::size_t before = states.size();
    // The main queue does not run until the link has read the whole burst.
    for (int n = 1; n <= 100; ++n) {
        std::map<int, std::string> list;
        for (int scene = 1; scene <= n; ++scene) list[scene] = "Scene " + std::to_string(scene);
        console.send(FakeConsole::sceneList(list));
    }
    const auto pongs = console.received("/pong").size();
    console.send(WOI::Message("/ping", {std::int32_t{5}}));
    ASSERT_TRUE(console.waitForMessages("/pong", pongs + 1));
    link->queue().sync([] {});
    testkit::drainEvents();
    ASSERT_EQ(states.size(), before + 1);
    ASSERT_TRUE(last().scenes);
    EXPECT_EQ(last().scenes->size(), 100u);

    // A change of phase is never folded into the state before it.
    console.hangUp();
    ASSERT_TRUE(waitForPhase(Phase::lost));
    EXPECT_EQ(states[states.size() - 2].state.phase, Phase::connected);
}

TEST_F(LV1LinkWithFakeConsole, RetriesARefusingConsoleAfterGrowingPauses) {
    // States are stamped on the main thread, some time after the link published them, and a
    // loaded machine delays two stamps unequally: the pauses lie far enough apart to tell them.
    LV1Link::Timing timing = fastTiming();
    timing.retryPauses = {100ms, 400ms, 700ms, 1000ms, 1300ms};
    makeLink(timing);
    console.stopListening();
    link->selectConsole("fake-lv1");
    announce();
    // Seven attempts: six pauses after them, the last two at the longest.
    ASSERT_TRUE(testkit::spinUntil([&] { return entered(Phase::connecting).size() == 7; }, 15s));

    const std::vector<std::chrono::milliseconds> pauses{100ms, 400ms, 700ms, 1000ms, 1300ms, 1300ms};
    const auto lostAt = entered(Phase::lost);
    const auto connectingAt = entered(Phase::connecting);
    ASSERT_GE(lostAt.size(), 6u);
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        const auto waited = connectingAt[i + 1] - lostAt[i];
        const auto expected = pauses[i] + 5ms;
        EXPECT_GT(waited, expected - 150ms) << "pause " << i;
        EXPECT_LT(waited, expected + 150ms) << "pause " << i;
    }
    for (const TimedState& t : states) {
        if (t.state.phase == Phase::lost) {
            EXPECT_FALSE(t.state.error.value_or("").empty());
        }
    }
    EXPECT_TRUE(console.connections().empty());
}

TEST_F(LV1LinkWithFakeConsole, StartsOverWithTheShortestPauseAfterAnAcceptedHandshake) {
    LV1Link::Timing timing = fastTiming();
    timing.retryPauses = {100ms, 1s, 1s, 1s, 1s};
    makeLink(timing);
    connect();
    for (int round = 0; round < 3; ++round) {
        // The console drops the session right after the handshake. The main thread hears of the
        // new attempt some time after it, so the pause is timed from before the drop.
        const auto hungUpAt = Clock::now();
        console.hangUp();
        ASSERT_TRUE(waitForPhase(Phase::lost));
        EXPECT_EQ(last().error, "closed by console");
        EXPECT_EQ(last().consoleName, "Fake LV1");
        ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.phase == Phase::connected && !s.error; }));
        const auto waited = entered(Phase::connecting).back() - hungUpAt;
        EXPECT_GE(waited, 100ms);
        EXPECT_LT(waited, 600ms) << "the second pause, 1 s";
    }
    EXPECT_EQ(console.connections().size(), 4u);
}

TEST_F(LV1LinkWithFakeConsole, DropsASilentConsole) {
    connect();
    console.setSilent(true);
    clock.advance(6s);
    ASSERT_TRUE(waitForPhase(Phase::lost));
    EXPECT_EQ(last().error, "no data from console");
}

TEST_F(LV1LinkWithFakeConsole, AHandshakeAnswerOtherThanOneChangesNothing) {
    for (const std::int32_t reply : {0, -1}) {
        FakeConsole::Options options;
        options.handshakeReply = reply;
        FakeConsole refusing(options);
        // A report right after the answer shows that the answer has been handled.
        refusing.setResponder([](const FakeConsole::Received& r) {
            return r.message.address == "/handshake" ? std::vector{FakeConsole::serviceVersion("after")} : std::vector<WOI::Message>{};
        });
        link->handleAnnounce(WOI::Announce{"other", "Other", refusing.port(), {"127.0.0.1"}, {}}, std::nullopt);
        link->selectConsole("other");
        ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.version == "after"; }));
        EXPECT_EQ(last().phase, Phase::connecting) << reply;
        EXPECT_FALSE(link->isConnected());
        link->selectConsole(std::nullopt);
        ASSERT_TRUE(waitForPhase(Phase::off));
    }
}

TEST_F(LV1LinkWithFakeConsole, IgnoresTheFirstNewSessionSoonAfterConnecting) {
    struct Case {
        std::chrono::seconds first;            // when the first one comes, after connecting
        std::optional<std::chrono::seconds> second;
    };
    // 3 s then 5 s: the second one reconnects. 9 s: the first one already does.
    for (const Case c : {Case{3s, 5s}, Case{9s, std::nullopt}}) {
        FakeConsole fresh;
        fresh.setGreeting({FakeConsole::sessionID("old"), FakeConsole::sceneList({{1, "Intro"}}), FakeConsole::currentSceneIndex(0)});
        link->handleAnnounce(WOI::Announce{"fresh", "Fresh", fresh.port(), {"127.0.0.1"}, {}}, std::nullopt);
        link->selectConsole("fresh");
        ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.currentIndex == 1 && s.sessionID == "old"; }));

        clock.advance(c.first);
        // Before the drop: the main thread hears of the drop only some time after it.
        auto droppedAfter = Clock::now();
        fresh.send(FakeConsole::newSession());
        if (c.second) {
            fresh.send(FakeConsole::serviceVersion("still here"));
            ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.version == "still here"; }));
            EXPECT_EQ(last().phase, Phase::connected);
            clock.advance(*c.second - c.first);
            droppedAfter = Clock::now();
            fresh.send(FakeConsole::newSession());
        }
        ASSERT_TRUE(waitForPhase(Phase::connecting));
        EXPECT_EQ(last().scenes, std::nullopt);
        EXPECT_EQ(last().currentIndex, std::nullopt);
        EXPECT_EQ(last().sessionID, std::nullopt);
        EXPECT_EQ(last().consoleName, "Fresh");
        ASSERT_TRUE(fresh.waitForEnd(1));
        EXPECT_TRUE(fresh.connections()[0].endedByClient);

        ASSERT_TRUE(fresh.waitForConnections(2));
        EXPECT_GE(Clock::now() - droppedAfter, 100ms);
        ASSERT_TRUE(waitFor([](const LV1LinkState& s) { return s.sessionID == "old"; }));
        link->selectConsole(std::nullopt);
        ASSERT_TRUE(waitForPhase(Phase::off));
    }
}

TEST_F(LV1LinkWithFakeConsole, DeliversStripsTogetherInStripOrder) {
    std::vector<WOI::Message> greeting;
    for (std::int32_t i = 63; i >= 0; --i) greeting.push_back(FakeConsole::trackColor(0, i));
    greeting.push_back(FakeConsole::trackColor(1, 2));
    greeting.push_back(FakeConsole::trackColor(99, 0));  // not a kind of strip we handle
    greeting.push_back(FakeConsole::trackColor(0, 512));
    greeting.push_back(WOI::Message("/Notify/TrackColor", {std::int32_t{0}}));
    console.setGreeting(greeting);
    connect();
    ASSERT_TRUE(testkit::spinUntil([&] { return !trackLists.empty(); }));
    std::vector<FaderTrack> expected;
    for (std::int64_t i = 0; i < 64; ++i) expected.push_back({FaderTrack::channel, i, std::nullopt});
    expected.push_back({FaderTrack::group, 2, std::nullopt});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trackLists, std::vector<std::vector<FaderTrack>>{expected});

    console.send(FakeConsole::trackColor(0, 5));
    std::this_thread::sleep_for(150ms);
    deliver({});
    EXPECT_EQ(trackLists.size(), 1u);

    console.send(FakeConsole::trackColor(0, 64));
    ASSERT_TRUE(testkit::spinUntil([&] { return trackLists.size() == 2; }));
    expected.push_back({FaderTrack::channel, 64, std::nullopt});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trackLists.back(), expected);
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(LV1LinkWithFakeConsole, DeliversEveryMeterReportOnItsOwnQueue) {
    connect();
    const std::vector<WOI::Message> reports{FakeConsole::meters({{0, 1, -10.0}, {1, 0, -20.0}}), FakeConsole::meters({{77, 0, -5.0}})};
    for (const auto& report : reports) console.send(report);
    ASSERT_TRUE(testkit::eventually([&] {
        std::lock_guard guard(metersMutex);
        return meterReports.size() == 2;
    }));
    std::lock_guard guard(metersMutex);
    EXPECT_EQ(meterReports[0], meterLevels(reports[0].args));
    EXPECT_EQ(meterReports[0].size(), 2u);
    EXPECT_TRUE(meterReports[1].empty());
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(LV1LinkWithFakeConsole, ChoosingTheSameConsoleAgainDoesNothing) {
    connect();
    testkit::drainEvents();
    const auto published = states.size();
    link->selectConsole("fake-lv1");
    deliver({});
    EXPECT_EQ(states.size(), published + 1);  // only the report sent by deliver()
    EXPECT_EQ(goodbyes(), 0u);
    EXPECT_EQ(console.connections().size(), 1u);
}

TEST_F(LV1LinkWithFakeConsole, ChoosingNoConsoleSaysGoodbyeAndStaysOff) {
    connect();
    link->selectConsole(std::nullopt);
    ASSERT_TRUE(waitForPhase(Phase::off));
    EXPECT_EQ(last(), LV1LinkState{});
    ASSERT_TRUE(console.waitForEnd(1));
    EXPECT_EQ(goodbyes(), 1u);
    announce();
    std::this_thread::sleep_for(200ms);
    testkit::drainEvents();
    EXPECT_EQ(console.connections().size(), 1u);
    EXPECT_EQ(last().phase, Phase::off);
}

TEST_F(LV1LinkWithFakeConsole, ChangingTheAdapterForgetsConsolesAndWaitsForTheNextAnnouncement) {
    connect();
    link->setAdapter("lo");
    ASSERT_TRUE(waitForPhase(Phase::searching));
    EXPECT_EQ(last(), fresh(Phase::searching));
    ASSERT_TRUE(console.waitForEnd(1));
    EXPECT_EQ(goodbyes(), 1u);
    EXPECT_TRUE(testkit::spinUntil([&] { return consoleLists.back().empty(); }));
    EXPECT_EQ(LV1Net::selectedAdapter(), "lo");

    // The same adapter again changes nothing.
    const auto lists = consoleLists.size();
    link->setAdapter("lo");
    std::this_thread::sleep_for(100ms);
    testkit::drainEvents();
    EXPECT_EQ(consoleLists.size(), lists);
    EXPECT_EQ(last().phase, Phase::searching);
}

// The adapter changes and the announcement are still on the link's queue, or running, when the
// link goes: they must neither reach the discovery after it went nor tell anyone of consoles.
TEST_F(LV1LinkWithFakeConsole, GoesAtOnceWithAdapterChangesStillQueued) {
    for (int round = 0; round < 20; ++round) {
        makeLink(fastTiming());
        link->selectConsole("fake-lv1");
        link->setAdapter("lo");
        link->setAdapter(std::nullopt);
        announce();
        link.reset();
    }
    testkit::drainEvents();
    EXPECT_TRUE(consoleLists.empty());
}

}  // namespace
}  // namespace tickwell
