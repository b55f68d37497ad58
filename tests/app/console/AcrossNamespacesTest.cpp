#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "FakeAnnouncer.hpp"
#include "FakeConsole.hpp"
#include "ManualClock.hpp"
#include "NamespacePair.hpp"
#include "QtEvents.hpp"
#include "SessionLog.hpp"
#include "console/ConsoleDiscovery.hpp"
#include "console/LV1Link.hpp"
#include "console/LV1Net.hpp"
#include "console/Session.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeAnnouncer;

constexpr const char* consoleSideVariable = "TICKWELL_TEST_CONSOLE_NAMESPACE";

WOI::Message foh() {
    return FakeAnnouncer::announcement("lv1-0001", "FOH", 4000,
                                       {"10.77.0.1", "fe80::c", "169.254.3.4", "10.0.0.5",
                                        "00-1C-42-AA-BB-CC;001c42aabbcc", "00:1c:42:aa:bb:cc", "00:00:00:00:00:00"});
}

// Each test runs twice: outside, it makes a fresh pair of namespaces and runs itself again in a
// new process inside the host side (`ip netns exec`, which also shows that namespace's
// interfaces under /sys); inside, it does the real work and reaches the console side from a
// thread of its own.
struct AcrossNamespaces : ::testing::Test {
    testkit::TestApplication<> app;

    ~AcrossNamespaces() override { LV1Net::setSelectedAdapter(std::nullopt); }

    static bool inside() { return std::getenv(consoleSideVariable) != nullptr; }

    void runInside() {
        std::string failure;
        auto pair = testkit::NamespacePair::make(failure);
        if (!pair) GTEST_SKIP() << "Network namespaces cannot be made here (this needs root and iproute2): " << failure;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string command = "ip netns exec " + pair->hostSide() + " env " + consoleSideVariable + "=" +
                                    pair->consoleSide() + " " + std::filesystem::read_symlink("/proc/self/exe").string() +
                                    " --gtest_filter=" + test->test_suite_name() + "." + test->name();
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char chunk[512];
        while (const std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }

    // The console FOH announcing itself on both groups every 100 ms, from the console side.
    std::unique_ptr<FakeAnnouncer> announcingFoh() {
        std::unique_ptr<FakeAnnouncer> announcer;
        onConsoleSide([&] {
            announcer = std::make_unique<FakeAnnouncer>(
                std::vector<FakeAnnouncer::Destination>{{"224.0.0.251", "lv1"}, {"ff02::fb", "lv1"}});
        });
        announcer->start(foh(), std::chrono::milliseconds(100));
        return announcer;
    }

    // Runs `work` on a thread inside the console side; what it makes there stays there.
    template <class Work>
    void onConsoleSide(Work work) {
        std::thread([&] {
            ASSERT_TRUE(testkit::enterNamespace(std::getenv(consoleSideVariable)));
            work();
        }).join();
    }
};

// The discovery as the console link runs it, with a clock that only the test moves.
struct Listening {
    SerialQueue q{"tallowbrook.lv1link"};
    testkit::ManualClock clock{testkit::ManualClock::Mode::frozen};
    std::vector<LV1Console> latest;
    int publications = 0;
    ConsoleDiscovery discovery{q, [this] { return clock.now(); }};

    Listening() {
        discovery.onConsoles = [this](const std::vector<LV1Console>& list) {
            latest = list;
            ++publications;
        };
        discovery.startDiscovery();
    }
    // Runs the main queue until the published list satisfies `condition`.
    template <class Condition>
    bool until(Condition condition, std::chrono::milliseconds timeout = 10s) {
        return testkit::spinUntil([&] { return condition(latest); }, timeout);
    }
    ConsoleDiscovery::Sources sources() {
        ConsoleDiscovery::Sources copy;
        q.sync([&] { copy = discovery.sources(); });
        return copy;
    }
};



TEST_F(AcrossNamespaces, DiscoveryListsAConsoleWithItsSendersFirstAndWithoutLinkLocalAddresses) {
    if (!inside()) return runInside();
    const auto announcer = announcingFoh();
    Listening listening;

    // Heard over IPv4 from 10.77.0.1 and over IPv6 from fe80::c on the bridge.
    ASSERT_TRUE(listening.until([](const auto& list) { return !list.empty() && list[0].endpoints.size() == 3; }))
        << ::testing::PrintToString(listening.latest.empty() ? std::vector<std::string>{} : listening.latest[0].endpoints);
    const LV1Console& console = listening.latest[0];
    EXPECT_EQ(console.id, "lv1-0001");
    EXPECT_EQ(console.name, "FOH");
    EXPECT_EQ(console.port, 4000);
    EXPECT_EQ(console.endpoints, (std::vector<std::string>{"fe80::c%br0", "10.77.0.1", "10.0.0.5"}));
    EXPECT_EQ(console.macs, (std::vector<std::string>{"00:1c:42:aa:bb:cc"}));
    EXPECT_EQ(console.preferredHost(), "10.77.0.1");
}

TEST_F(AcrossNamespaces, DiscoveryDropsAConsoleFifteenSecondsAfterItFellSilent) {
    if (!inside()) return runInside();
    const auto announcer = announcingFoh();
    Listening listening;
    ASSERT_TRUE(listening.until([](const auto& list) { return list.size() == 1; }));
    announcer->stop();
    // What was sent before the stop is heard at the same moment of the frozen clock.
    testkit::spinUntil([] { return false; }, 1s);

    // The discovery prunes at least once a second: 13 s of silence keep the console.
    listening.clock.advance(13s);
    testkit::spinUntil([] { return false; }, 1500ms);
    EXPECT_EQ(listening.latest.size(), 1u);
    listening.clock.advance(2s);
    ASSERT_TRUE(listening.until([](const auto& list) { return list.empty(); }, 10s));
    EXPECT_TRUE(listening.sources().empty());
}

TEST_F(AcrossNamespaces, DiscoveryListensOnlyOnTheSelectedAdapter) {
    if (!inside()) return runInside();
    const auto announcer = announcingFoh();
    LV1Net::setSelectedAdapter("br9");
    Listening listening;
    EXPECT_FALSE(listening.until([](const auto& list) { return !list.empty(); }, 1500ms));

    LV1Net::setSelectedAdapter("br0");
    listening.discovery.rescan();
    ASSERT_TRUE(listening.until([](const auto& list) { return list.size() == 1 && list[0].endpoints.size() == 3; }));
    EXPECT_EQ(listening.latest[0].endpoints.front(), "fe80::c%br0");
}

TEST_F(AcrossNamespaces, AdaptersAreTheRunningPhysicalOrBridgeInterfacesWithIPv4) {
    if (!inside()) return runInside();
    using Adapter = LV1Net::Adapter;
    const std::vector<Adapter> usual{
        {"br0", "Stage network", "10.77.0.2"}, {"br9", "br9", "10.79.0.1"}, {"br10", "br10", "10.80.0.1"}};
    EXPECT_EQ(LV1Net::adapters(), usual);

    // A selected adapter stays listed without IPv4 while it runs; one that is down never shows.
    LV1Net::setSelectedAdapter("br6");
    EXPECT_EQ(LV1Net::adapters(), (std::vector<Adapter>{usual[0], {"br6", "br6", std::nullopt}, usual[1], usual[2]}));
    LV1Net::setSelectedAdapter("brdown");
    EXPECT_EQ(LV1Net::adapters(), usual);
    LV1Net::setSelectedAdapter("p9b");
    EXPECT_EQ(LV1Net::adapters(), usual);
    EXPECT_EQ(LV1Net::serviceNames(), (std::map<std::string, std::string>{{"br0", "Stage network"}}));
}

TEST_F(AcrossNamespaces, BindsSocketsOfBothFamiliesToTheSelectedAdapter) {
    if (!inside()) return runInside();
    const auto boundDevice = [](int sock) {
        char name[IF_NAMESIZE + 1] = {};
        socklen_t length = sizeof name;
        getsockopt(sock, SOL_SOCKET, SO_BINDTODEVICE, name, &length);
        return std::string(name);
    };
    for (const int family : {AF_INET, AF_INET6}) {
        const int sock = ::socket(family, SOCK_DGRAM, 0);
        LV1Net::setSelectedAdapter(std::nullopt);
        EXPECT_TRUE(LV1Net::bindToAdapter(sock));
        EXPECT_EQ(boundDevice(sock), "");
        LV1Net::setSelectedAdapter("br0");
        EXPECT_TRUE(LV1Net::bindToAdapter(sock));
        EXPECT_EQ(boundDevice(sock), "br0");
        LV1Net::setSelectedAdapter("twmissing0");
        EXPECT_FALSE(LV1Net::bindToAdapter(sock));
        ::close(sock);
    }
}

TEST_F(AcrossNamespaces, SessionsReachTheConsoleOnlyThroughTheSelectedAdapter) {
    if (!inside()) return runInside();
    std::unique_ptr<testkit::FakeConsole> console;
    onConsoleSide([&] { console = std::make_unique<testkit::FakeConsole>("10.77.0.1"); });
    SerialQueue q{"tallowbrook.test"};
    const auto open = [&](testkit::SessionLog& log) {
        std::shared_ptr<Session> session;
        q.sync([&] {
            session = std::make_shared<Session>(console->console(), "client", q);
            log.attach(*session);
            session->connect();
        });
        return session;
    };

    LV1Net::setSelectedAdapter("br0");
    testkit::SessionLog throughBridge;
    auto first = open(throughBridge);
    ASSERT_TRUE(throughBridge.waitForOpen());
    ASSERT_TRUE(console->waitForMessages("/device_name"));

    LV1Net::setSelectedAdapter("br9");
    testkit::SessionLog throughOther;
    auto second = open(throughOther);
    // Bound to br9, the console's address is looked for on that bridge alone, where nobody
    // answers.
    ASSERT_TRUE(throughOther.waitForClose());
    EXPECT_THAT(throughOther.reason(), ::testing::AnyOf("timeout", "No route to host"));
    EXPECT_EQ(console->connections().size(), 1u);
    q.sync([&] {
        first->close(std::nullopt, false);
        first.reset();
        second.reset();
    });
}

// A device on the show network announcing under ever new ids, 1,000 a second, beside the chosen
// console: the link's session keeps pinging it at its pace and stays up, and the console list
// stays bounded. Everything goes to the host side's own loopback, on the discovery port.
TEST_F(AcrossNamespaces, AFloodOfAnnouncementsUnderNewIdsLeavesTheChosenConsolesSessionAlone) {
    if (!inside()) return runInside();
    ASSERT_EQ(testkit::NamespacePair::failureOf("ip link set lo up"), std::nullopt);
    testkit::FakeConsole console;
    const std::vector<FakeAnnouncer::Destination> loopback{{"127.0.0.1", ""}};
    FakeAnnouncer announcer(loopback);
    announcer.start(FakeAnnouncer::announcement("fake-lv1", "Fake LV1", console.port(), {"127.0.0.1"}), 200ms);

    LV1Link link;
    std::vector<LV1LinkState::Phase> phases;
    std::size_t longestList = 0;
    bool chosenListed = false;
    link.onState = [&](const LV1LinkState& state) { phases.push_back(state.phase); };
    link.onConsoles = [&](const std::vector<LV1Console>& list) {
        longestList = std::max(longestList, list.size());
        chosenListed = std::any_of(list.begin(), list.end(), [](const LV1Console& c) { return c.id == "fake-lv1"; });
    };
    link.selectConsole("fake-lv1");
    link.startDiscovery();
    ASSERT_TRUE(testkit::spinUntil([&] { return !phases.empty() && phases.back() == LV1LinkState::Phase::connected; }));
    const std::size_t phasesConnected = phases.size();

    constexpr int floodCount = 8000;
    const auto floodStart = std::chrono::steady_clock::now();
    std::atomic<bool> flooded = false;
    std::thread flood([&] {
        FakeAnnouncer forger(loopback);
        for (int i = 0; i < floodCount; ++i) {
            forger.announceOnce(FakeAnnouncer::announcement("forged-" + std::to_string(i), "Forged", 4000, {"10.9.0.1"}));
            std::this_thread::sleep_until(floodStart + std::chrono::milliseconds(i + 1));
        }
        flooded = true;
    });
    // The main queue takes the lists as the program's would.
    testkit::spinUntil([&] { return flooded.load(); }, 60s);
    flood.join();
    testkit::spinUntil([] { return false; }, 2s);
    const auto checkedUntil = std::chrono::steady_clock::now();

    std::vector<std::chrono::steady_clock::time_point> pings{floodStart};
    for (const auto& received : console.received("/ping")) {
        if (received.at > floodStart && received.at <= checkedUntil) pings.push_back(received.at);
    }
    pings.push_back(checkedUntil);
    for (std::size_t i = 1; i < pings.size(); ++i) {
        // One a second; two allow for a machine loaded to twice its cores.
        EXPECT_LT(pings[i] - pings[i - 1], 2s) << "before ping " << i << " of the flood";
    }
    EXPECT_EQ(console.connections().size(), 1u);
    EXPECT_FALSE(console.connections().at(0).endedAt.has_value());
    EXPECT_EQ(phases.size(), phasesConnected);  // never left the connected phase
    EXPECT_TRUE(link.isConnected());
    EXPECT_LE(longestList, ConsoleDiscovery::keepAtMost + 1);
    EXPECT_TRUE(chosenListed);
}

}  // namespace
}  // namespace tickwell
