/*
 * Exercises a Session over loopback sockets, mostly against a FakeConsole that records what it
 * receives and can go silent, send raw bytes or hang up. A test starts sessions on the fixture's
 * serial queue, their callbacks fill a SessionLog, and the test thread polls the log or the fake
 * until the expected state shows. Waiting for "/device_name" is the usual sign that a session has
 * introduced itself, since that message follows the handshake. Calls that change a session go
 * through the queue. Silence is judged by a clock the tests can advance, while the ping interval
 * and the connect and send limits pass in real time.
 */
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <list>
#include <thread>

#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "ManualClock.hpp"
#include "SessionLog.hpp"
#include "console/ComputerName.hpp"
#include "console/LV1Net.hpp"
#include "console/Session.hpp"
#include "console/WOICommands.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;

// The session tries the endpoints in the order given here, all on the same port.
LV1Console consoleAt(std::vector<std::string> endpoints, std::uint16_t port) {
    return LV1Console{"console-1", "FOH", port, std::move(endpoints), {}, {}};
}

// A listening socket that never accepts or reads: connections queue up in its backlog.
struct DeafListener {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port = 0;

    explicit DeafListener(int backlog) {
        // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reads
        // back which; no fixed port can collide with another test.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd, backlog), 0);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~DeafListener() { ::close(fd); }
};

// Our own descriptors whose peer is 127.0.0.1 at `port`.
std::vector<int> socketsConnectedTo(const std::string& host, std::uint16_t port) {
    std::vector<int> found;
    DIR* folder = opendir("/proc/self/fd");
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        // atoi turns "." and ".." into 0, which would pass for descriptor 0. The listing also
        // holds the descriptor that readdir itself is using.
        if (entry->d_name[0] == '.' || fd == dirfd(folder)) continue;
        // Plain files, pipes and listening sockets have no peer and drop out here. An accepted
        // socket at the console's end has the client's own port as its peer, so the port
        // comparison below leaves it out.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        // The host is compared as text, so callers must pass it in the dotted form that inet_ntop
        // writes.
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        if (ntohs(peer.sin_port) == port && text == host) found.push_back(fd);
    }
    closedir(folder);
    return found;
}

// The sessions' callbacks hold plain pointers to the logs, and their clock function holds one to
// this fixture, so the sessions have to be finished before the members go.
struct SessionWithFakeConsole : ::testing::Test {
    SerialQueue q{"tallowbrook.test"};
    testkit::ManualClock clock;
    testkit::SessionLog log;
    std::list<testkit::SessionLog> moreLogs;  // outlive the sessions, which report into them
    std::vector<std::shared_ptr<Session>> sessions;

    // sync waits until the queue has closed and released the sessions, which happens before any
    // member is destroyed. Closing a session that a test has already closed does nothing, as the
    // first close wins.
    ~SessionWithFakeConsole() override {
        q.sync([&] {
            for (const auto& session : sessions) session->close(std::nullopt, false);
            sessions.clear();
        });
    }

    // A connecting session to `console`, reporting into `into`.
    std::shared_ptr<Session> start(const LV1Console& console, testkit::SessionLog& into, std::int32_t type = 6,
                                   const std::string& label = "Tallowbrook Tickwell") {
        std::shared_ptr<Session> session;
        // One queue task does the whole setup: type and label must be set before connect(), since
        // the introduction is built from them, and the callbacks must be in place before anything
        // can be reported.
        q.sync([&] {
            session = std::make_shared<Session>(console, "0a1b2c3d4e5f", q, [this] { return clock.now(); });
            session->clientType = type;
            session->clientLabel = label;
            into.attach(*session);
            session->connect();
            sessions.push_back(session);
        });
        return session;
    }
    std::shared_ptr<Session> start(const LV1Console& console) { return start(console, log); }
    // A list leaves its elements where they are when more are added, so the pointers held by
    // earlier sessions stay valid.
    testkit::SessionLog& anotherLog() { return moreLogs.emplace_back(); }
};

TEST_F(SessionWithFakeConsole, ConnectsThroughTheFirstEndpointThatAcceptsInOrder) {
    FakeConsole first("127.0.0.2");
    FakeConsole second("127.0.0.4", first.port());
    // 127.0.0.3 refuses: nothing listens there.
    start(consoleAt({"127.0.0.3", "127.0.0.2", "127.0.0.4"}, first.port()));

    ASSERT_TRUE(log.waitForOpen());
    ASSERT_TRUE(first.waitForMessages("/device_name"));
    EXPECT_EQ(first.connections().size(), 1u);
    EXPECT_TRUE(second.connections().empty());
    EXPECT_TRUE(log.closed().empty());
}

// Three sessions introduce themselves to one console at the same time, each with its own client
// type and label.
TEST_F(SessionWithFakeConsole, IntroducesItselfWithItsLabelComputerNameIdAndClientType) {
    FakeConsole console;
    struct Case {
        std::int32_t type;
        std::string label;
    };
    const std::vector<Case> cases{{6, "Tallowbrook Tickwell"}, {1, "Tallowbrook Tickwell Read"}, {0, "Tallowbrook Tickwell Faders"}};
    std::vector<testkit::SessionLog*> logs;
    for (const Case& c : cases) start(console.console(), *logs.emplace_back(&anotherLog()), c.type, c.label);

    ASSERT_TRUE(console.waitForMessages("/device_name", cases.size()));
    const auto connections = console.connections();
    ASSERT_EQ(connections.size(), cases.size());
    for (const auto& connection : connections) {
        std::vector<WOI::Message> first;
        for (const auto& received : console.received()) {
            if (received.connection == connection.id) first.push_back(received.message);
        }
        // Guards the reads of first[0] and first[1] below.
        ASSERT_GE(first.size(), 2u);
        // Connections can arrive in any order, so the matching case is found by the label the
        // console received and not by position.
        const auto& expected = *std::find_if(cases.begin(), cases.end(), [&](const Case& c) {
            return first[1].args.at(0) == WOI::Arg(c.label + " (" + computerName() + ")");
        });
        EXPECT_EQ(connection.clientType, expected.type);
        // An introduction starts with 1; the goodbye is the same message with -1 in that place.
        EXPECT_EQ(first[0], WOI::Message("/handshake", {1, -1, expected.type}));
        EXPECT_EQ(first[1], WOI::Message("/device_name", {expected.label + " (" + computerName() + ")", "0a1b2c3d4e5f", ""}));
    }
    for (const auto* each : logs) {
        EXPECT_TRUE(testkit::eventually([&] { return each->opened() == 1; }));
        EXPECT_TRUE(each->closed().empty());
    }
}

TEST_F(SessionWithFakeConsole, ClosesWithTheReasonOfTheLastAttemptThatGaveOne) {
    FakeConsole gone;
    gone.stopListening();
    struct Case {
        std::vector<std::string> endpoints;
        std::string reason;
    };
    const std::vector<Case> cases{
        {{}, "no address"},
        {{"stage.local"}, "bad address stage.local"},
        {{"127.0.0.1"}, "Connection refused"},
        {{"stage.local", "127.0.0.1"}, "Connection refused"},
        {{"127.0.0.1", "10.0.0.300"}, "bad address 10.0.0.300"},
    };
    std::vector<testkit::SessionLog*> logs;
    for (const Case& c : cases) start(consoleAt(c.endpoints, gone.port()), *logs.emplace_back(&anotherLog()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(logs[i]->waitForClose()) << i;
        EXPECT_EQ(logs[i]->closed(), std::vector<std::optional<std::string>>{cases[i].reason}) << i;
        EXPECT_EQ(logs[i]->opened(), 0) << i;
    }
}

TEST_F(SessionWithFakeConsole, GivesUpAConnectThatDoesNotCompleteWithinThreeSeconds) {
    // A full backlog makes the kernel drop further connection requests unanswered.
    DeafListener deaf(0);
    std::vector<int> fillers;
    // Linux queues one connection more than the backlog, so with 0 the first filler is enough and
    // the others make sure. They are non-blocking because a connect that gets no answer would hold
    // up the test.
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(deaf.port);
        ::connect(fillers.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Lets the fillers take their places before the session asks for one.
    std::this_thread::sleep_for(50ms);
    const auto started = std::chrono::steady_clock::now();
    start(consoleAt({"127.0.0.1"}, deaf.port));
    ASSERT_TRUE(log.waitForClose(6s));
    EXPECT_EQ(log.reason(), "timeout");
    // The start was taken before the session began, so a full three-second attempt cannot measure
    // less. The 6 s wait above is the upper bound.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2900ms);
    for (const int fd : fillers) ::close(fd);
}

TEST_F(SessionWithFakeConsole, ReportsAnAdapterThatIsNotThere) {
    FakeConsole console;
    // The console is listening and reachable, so only the missing adapter can be the cause of the
    // close.
    LV1Net::setSelectedAdapter("twmissing0");
    start(console.console());
    ASSERT_TRUE(log.waitForClose());
    // The selection is not part of the session, so it is cleared for the tests that follow.
    LV1Net::setSelectedAdapter(std::nullopt);
    EXPECT_EQ(log.reason(), "adapter twmissing0 not connected");
    EXPECT_TRUE(console.connections().empty());
}

TEST_F(SessionWithFakeConsole, PingsEverySecondWithACounterAndTheTimeOfDay) {
    FakeConsole console;
    start(console.console());
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    ASSERT_TRUE(console.waitForMessages("/ping", 2, 4s));
    // The handshake's arrival stands for the moment of connecting. The first ping is due a second
    // after it, not at once.
    const auto connectedAt = console.received("/handshake").front().at;
    const auto pings = console.received("/ping");
    EXPECT_GT(pings[0].at - connectedAt, 900ms);
    EXPECT_LT(pings[0].at - connectedAt, 1400ms);
    EXPECT_GT(pings[1].at - pings[0].at, 800ms);
    EXPECT_LT(pings[1].at - pings[0].at, 1200ms);
    const auto microsNow = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(pings[i].message.args.size(), 2u);
        // The first argument is the time in microseconds since the epoch, as a 64-bit value. The
        // tolerance is 3 s because the first ping is already more than a second old when microsNow
        // is read. The second argument counts from 1.
        EXPECT_NEAR(static_cast<double>(*pings[i].message.args[0].intValue()), static_cast<double>(microsNow), 3e6);
        EXPECT_EQ(pings[i].message.args[0].tag(), 'h');
        EXPECT_EQ(pings[i].message.args[1], WOI::Arg(static_cast<std::int32_t>(i + 1)));
    }
    EXPECT_TRUE(log.closed().empty());  // the fake's pongs keep it alive
}

TEST_F(SessionWithFakeConsole, ClosesWhenTheConsoleHasBeenSilentForMoreThanFiveSeconds) {
    FakeConsole console;
    // Set before the session starts, so that no answer can restart the count of silence.
    console.setSilent(true);
    start(console.console());
    ASSERT_TRUE(log.waitForOpen());
    clock.advance(3500ms);
    ASSERT_TRUE(console.waitForMessages("/ping", 1, 3s));  // 4.5 s of silence: still open
    EXPECT_TRUE(log.closed().empty());
    // Two more seconds take the silence past five. The session then closes in place of sending
    // another ping, which is why the console has still received only one.
    clock.advance(2s);
    ASSERT_TRUE(log.waitForClose(3s));
    EXPECT_EQ(log.closed(), std::vector<std::optional<std::string>>{"no data from console"});
    EXPECT_EQ(console.received("/ping").size(), 1u);
    EXPECT_TRUE(console.waitForEnd(1));
}

TEST_F(SessionWithFakeConsole, AnyDataFromTheConsoleCountsAsLife) {
    FakeConsole console;  // answers every ping
    start(console.console());
    ASSERT_TRUE(log.waitForOpen());
    // Each round adds three seconds and then waits for a ping, whose pong sets the silence back.
    // Without the pongs the second round would reach six seconds and close the session.
    for (std::size_t pings = 1; pings <= 3; ++pings) {
        clock.advance(3s);
        ASSERT_TRUE(console.waitForMessages("/ping", pings, 3s));
    }
    // Nothing signals that a close did not happen, so the pause gives a wrong one time to appear
    // in the log.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(log.closed().empty());  // 9 s on the clock, but never 5 s without a pong
}

// Each message goes to both sessions. A ping is answered with its own arguments, a pong is
// swallowed, meters go to onMeters and the rest go to onMessage.
TEST_F(SessionWithFakeConsole, AnswersPingsAndRoutesReportsByAddress) {
    FakeConsole console;
    testkit::SessionLog& withoutMeters = anotherLog();
    start(console.console());
    const auto second = start(console.console(), withoutMeters);
    // Cleared on the queue because the session calls its callbacks there. Without this callback
    // meters are dropped and must not turn up in onMessage.
    q.sync([&] { second->onMeters = nullptr; });
    ASSERT_TRUE(console.waitForMessages("/device_name", 2));

    const WOI::Message ping("/ping", {std::int64_t{1234567}, std::int32_t{7}});
    const WOI::Message meters = FakeConsole::meters({{0, 3, -12.0}});
    const WOI::Message scenes = FakeConsole::sceneList({{1, "Intro"}});
    for (const auto& message : {ping, WOI::Message("/pong", {std::int32_t{1}}), meters, scenes}) console.send(message);

    ASSERT_TRUE(console.waitForMessages("/pong", 2));
    for (const auto& pong : console.received("/pong")) EXPECT_EQ(pong.message.args, ping.args);
    // The scene list is sent last, so once it has been delivered the meters before it have been
    // handled as well, and the checks below can be exact.
    ASSERT_TRUE(testkit::eventually([&] { return log.messages().size() == 2 && withoutMeters.messages().size() == 2; }));
    // The console's answer to the handshake is the owner's business, like every other report.
    const std::vector<WOI::Message> delivered{WOI::Message("/handshake", {1}), scenes};
    EXPECT_EQ(log.messages(), delivered);
    EXPECT_EQ(log.meters(), std::vector{meters});
    EXPECT_EQ(withoutMeters.messages(), delivered);
    EXPECT_TRUE(withoutMeters.meters().empty());
}

TEST_F(SessionWithFakeConsole, ClosesWithClosedByConsoleWhenTheConsoleHangsUp) {
    FakeConsole console;
    start(console.console());
    // The connection is fully up by then, so the hang-up cannot be mistaken for a failed connect.
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    console.hangUp();
    ASSERT_TRUE(log.waitForClose());
    EXPECT_EQ(log.closed(), std::vector<std::optional<std::string>>{"closed by console"});
}

TEST_F(SessionWithFakeConsole, ClosesWithBadDataWhenAFrameAnnouncesMoreThanTheLimit) {
    FakeConsole console;
    start(console.console());
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    // This size is still allowed, so the session keeps waiting for the rest of the frame and stays
    // open.
    const std::vector<std::uint8_t> atTheLimit{0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2, 0, 0, 0, 0};
    console.sendRaw(1, atTheLimit);  // a frame the reader waits for
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(log.closed().empty());

    // The first session is stuck inside an unfinished frame and would take further bytes as its
    // content, so the second half needs a fresh connection.
    FakeConsole second;
    testkit::SessionLog& secondLog = anotherLog();
    start(second.console(), secondLog);
    ASSERT_TRUE(second.waitForMessages("/device_name"));
    // The leading number is one higher than in the header above. The announcement alone closes the
    // session; no content has to arrive.
    const std::vector<std::uint8_t> overLimit{0x01, 0x00, 0x00, 0x00, 0, 0, 0, 2, 0, 0, 0, 0};
    second.sendRaw(1, overLimit);
    ASSERT_TRUE(secondLog.waitForClose());
    EXPECT_EQ(secondLog.closed(), std::vector<std::optional<std::string>>{"bad data"});
    EXPECT_TRUE(second.waitForEnd(1));
}

TEST_F(SessionWithFakeConsole, SaysGoodbyeAndClosesWithoutAnyCallback) {
    FakeConsole console;
    const auto session = start(console.console(), log, 0, "Tallowbrook Tickwell Faders");
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    std::size_t deliveredBeforeClose = 0;
    // Callbacks run on this queue, so within one task nothing can be delivered between the count
    // and the close. The count is taken and not assumed, because the console's answer to the
    // handshake may or may not have arrived yet.
    q.sync([&] {
        deliveredBeforeClose = log.messages().size();
        session->send(WOI::goodbye(session->clientType));
        session->close(std::nullopt, false);
        session->send(WOI::recall("Intro"));  // closed: nothing goes out
        session->close("again", true);        // the first close won
    });
    ASSERT_TRUE(console.waitForEnd(1));
    EXPECT_TRUE(console.connections()[0].endedByClient);
    // The goodbye was sent just before the close and still has to arrive. Being the last message
    // received, it also shows that the recall was never written.
    EXPECT_EQ(console.received().back().message, WOI::Message("/handshake", {-1, -1, 0}));
    console.send(FakeConsole::sceneList({{1, "Intro"}}));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(log.closed().empty());
    EXPECT_EQ(log.messages().size(), deliveredBeforeClose);
    EXPECT_TRUE(session->closed());
}

TEST_F(SessionWithFakeConsole, ReportsACloseWithNotificationOnce) {
    FakeConsole console;
    const auto session = start(console.console());
    ASSERT_TRUE(log.waitForOpen());
    // Both closes run in one task, so the second meets a session that is already closed and its
    // reason is dropped.
    q.sync([&] {
        session->close("replaced", true);
        session->close("later", true);
    });
    console.hangUp();  // the read thread's end comes after the close and is not reported
    ASSERT_TRUE(console.waitForEnd(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(log.closed(), std::vector<std::optional<std::string>>{"replaced"});
}

TEST_F(SessionWithFakeConsole, KeepsItsSocketOpenUntilItsQueueHasLetGoOfIt) {
    FakeConsole console;
    start(console.console());
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    const auto ours = socketsConnectedTo(console.host(), console.port());
    ASSERT_EQ(ours.size(), 1u);

    // While the queue is busy, the console hangs up and the read thread ends: the descriptor
    // must stay ours, since a ping on the queue may still write to it.
    std::promise<void> release;
    // Occupies the queue until the promise is kept, so whatever the end of the read thread posts
    // there has to wait.
    q.async([done = release.get_future().share()] { done.wait(); });
    console.hangUp();
    std::this_thread::sleep_for(200ms);
    // An unchanged list means that the descriptor is still open and that its number has not passed
    // to another file.
    EXPECT_EQ(socketsConnectedTo(console.host(), console.port()), ours);
    // The close is reported on the queue, so the wait below could not succeed before this.
    release.set_value();

    ASSERT_TRUE(log.waitForClose());
    EXPECT_EQ(log.reason(), "closed by console");
    EXPECT_TRUE(testkit::eventually([&] { return socketsConnectedTo(console.host(), console.port()).empty(); }));
}

TEST_F(SessionWithFakeConsole, ClosesWithSendTimedOutWhenTheConsoleStopsReading) {
    // The kernel completes connections for a listener that never accepts, so the session opens as
    // usual although nobody will read from it.
    DeafListener deaf(4);
    const auto session = start(consoleAt({"127.0.0.1"}, deaf.port));
    ASSERT_TRUE(log.waitForOpen());
    // 8 << 20 is 8 MiB, meant to be more than the socket buffers at both ends take, so the send
    // gets stuck.
    const WOI::Message large("/Scene/Recall", {WOI::Bytes(8 << 20, 0x55)});
    // Queued with async, so this thread does not wait inside the stuck send.
    q.async([&] { session->send(large); });
    ASSERT_TRUE(log.waitForClose(15s));
    EXPECT_EQ(log.reason(), "send timed out");
}

TEST_F(SessionWithFakeConsole, DroppingASessionEndsItsConnectionWithoutCallbacks) {
    FakeConsole console;
    start(console.console());
    ASSERT_TRUE(console.waitForMessages("/device_name"));
    // The pointer returned by start() was not kept, so this drops the test's last reference, on
    // the queue. There is no close() call: letting go must be enough to end the connection.
    q.sync([&] { sessions.clear(); });
    ASSERT_TRUE(console.waitForEnd(1));
    EXPECT_TRUE(testkit::eventually([&] { return socketsConnectedTo(console.host(), console.port()).empty(); }));
    EXPECT_TRUE(log.closed().empty());
}

}  // namespace
}  // namespace tickwell
