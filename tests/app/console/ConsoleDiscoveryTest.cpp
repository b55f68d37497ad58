#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "console/ConsoleDiscovery.hpp"
#include "console/LV1Net.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using Endpoints = std::vector<std::string>;

WOI::Announce announce(std::string id, std::string name, Endpoints addresses = {}, std::vector<std::string> macs = {}) {
    return WOI::Announce{std::move(id), std::move(name), 4000, std::move(addresses), std::move(macs)};
}

// The announcement handling, fed directly on the link's queue; the publications arrive on the
// main queue.
struct ConsoleDiscoveryAnnouncements : ::testing::Test {
    testkit::TestApplication<> app;
    SerialQueue q{"tallowbrook.lv1link"};
    testkit::ManualClock clock{testkit::ManualClock::Mode::frozen};  // the 15 s are counted exactly
    std::vector<std::vector<LV1Console>> published;
    int announced = 0;
    ConsoleDiscovery discovery{q, [this] { return clock.now(); }};

    ConsoleDiscoveryAnnouncements() {
        discovery.onConsoles = [this](const std::vector<LV1Console>& list) { published.push_back(list); };
        discovery.onAnnounced = [this] { ++announced; };
    }
    ~ConsoleDiscoveryAnnouncements() override { LV1Net::setSelectedAdapter(std::nullopt); }

    void hear(const WOI::Announce& a, const std::optional<std::string>& sender = std::nullopt) {
        q.sync([&] { discovery.handleAnnounce(a, sender); });
    }
    void prune() {
        q.sync([&] { discovery.pruneConsoles(); });
    }
    std::map<std::string, LV1Console> consoles() {
        std::map<std::string, LV1Console> copy;
        q.sync([&] { copy = discovery.consoles(); });
        return copy;
    }
    ConsoleDiscovery::Sources sources() {
        ConsoleDiscovery::Sources copy;
        q.sync([&] { copy = discovery.sources(); });
        return copy;
    }
    Endpoints endpoints(const std::string& id) { return consoles().at(id).endpoints; }
    // Everything published so far, emptied.
    std::vector<std::vector<LV1Console>> publications() {
        q.sync([] {});
        testkit::drainEvents();
        return std::exchange(published, {});
    }
};

TEST_F(ConsoleDiscoveryAnnouncements, PutsSendersFirstThenTheAnnouncedAddressesThatAreNotLinkLocal) {
    hear(announce("a", "FOH", {"192.168.1.20", "169.254.3.4", "10.0.0.5"}), "192.168.1.20");
    EXPECT_EQ(endpoints("a"), (Endpoints{"192.168.1.20", "10.0.0.5"}));

    hear(announce("b", "Monitors", {"FE80::2", "fe80::3", "10.0.0.6"}), "fe80::1%eth0");
    hear(announce("b", "Monitors", {"FE80::2", "fe80::3", "10.0.0.6"}), "10.0.0.9");
    hear(announce("b", "Monitors", {"FE80::2", "fe80::3", "10.0.0.6"}), "10.0.0.10");
    EXPECT_EQ(endpoints("b"), (Endpoints{"fe80::1%eth0", "10.0.0.10", "10.0.0.9", "10.0.0.6"}));
    EXPECT_EQ(consoles().at("b").preferredHost(), "10.0.0.10");

    hear(announce("c", "Spare", {"10.0.0.7"}));
    EXPECT_EQ(endpoints("c"), (Endpoints{"10.0.0.7"}));
    EXPECT_EQ(announced, 5);
}

TEST_F(ConsoleDiscoveryAnnouncements, RecordsOnlySendersHeardOnTheSelectedAdapter) {
    LV1Net::setSelectedAdapter("eth7");
    hear(announce("a", "FOH", {"10.0.0.5"}), "fe80::1%eth0");
    hear(announce("a", "FOH", {"10.0.0.5"}), "fe80::2%eth7");
    hear(announce("a", "FOH", {"10.0.0.5"}), "192.168.1.20");
    EXPECT_EQ(endpoints("a"), (Endpoints{"fe80::2%eth7", "192.168.1.20", "10.0.0.5"}));
}

TEST_F(ConsoleDiscoveryAnnouncements, PublishesTheListSortedByNameWhenItChanges) {
    hear(announce("s", "Stage", {"10.0.0.1"}));
    hear(announce("f", "FOH", {"10.0.0.2"}));
    auto lists = publications();
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[1].size(), 2u);
    EXPECT_EQ(lists[1][0].name, "FOH");
    EXPECT_EQ(lists[1][1].name, "Stage");

    hear(announce("f", "FOH", {"10.0.0.2"}));
    EXPECT_TRUE(publications().empty());  // the same again

    const std::vector<WOI::Announce> changes{
        announce("f", "FOH left", {"10.0.0.2"}),
        announce("f", "FOH left", {"10.0.0.3"}),
        announce("f", "FOH left", {"10.0.0.3"}, {"00:1c:42:aa:bb:cc"}),
        {"f", "FOH left", 4001, {"10.0.0.3"}, {"00:1c:42:aa:bb:cc"}},
    };
    for (const auto& change : changes) {
        hear(change);
        lists = publications();
        ASSERT_EQ(lists.size(), 1u) << change.name;
        const auto& foh = lists[0][0];
        EXPECT_EQ(foh.name, change.name);
        EXPECT_EQ(foh.port, change.port);
        EXPECT_EQ(foh.endpoints, change.addresses);
        EXPECT_EQ(foh.macs, change.macs);
    }
}

TEST_F(ConsoleDiscoveryAnnouncements, ForgetsConsolesAndTheirSendersAfterFifteenSilentSeconds) {
    for (int i = 0; i < 40; ++i) hear(announce("id-" + std::to_string(i), "Console", {}), "10.1.0." + std::to_string(i));
    hear(announce("stays", "Stays", {"10.0.0.1"}));
    publications();

    clock.advance(10s);
    hear(announce("stays", "Stays", {"10.0.0.1"}));
    clock.advance(4900ms);
    prune();
    EXPECT_EQ(consoles().size(), 41u);
    EXPECT_TRUE(publications().empty());

    clock.advance(200ms);
    prune();
    EXPECT_EQ(consoles().size(), 1u);
    EXPECT_TRUE(consoles().contains("stays"));
    EXPECT_TRUE(sources().empty());  // announcements with ever new ids cannot grow it for good
    const auto lists = publications();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[0][0].id, "stays");
}

TEST_F(ConsoleDiscoveryAnnouncements, DropsASenderNotHeardForFifteenSeconds) {
    hear(announce("a", "FOH", {"10.0.0.5"}), "10.0.0.20");
    clock.advance(10s);
    hear(announce("a", "FOH", {"10.0.0.5"}), "10.0.0.21");
    EXPECT_EQ(endpoints("a"), (Endpoints{"10.0.0.20", "10.0.0.21", "10.0.0.5"}));
    clock.advance(5s);
    hear(announce("a", "FOH", {"10.0.0.5"}), "10.0.0.21");
    EXPECT_EQ(endpoints("a"), (Endpoints{"10.0.0.21", "10.0.0.5"}));
    EXPECT_EQ(sources().at("a").size(), 1u);
}

TEST_F(ConsoleDiscoveryAnnouncements, ForgettingEveryConsolePublishesAnEmptyList) {
    hear(announce("a", "FOH", {"10.0.0.5"}), "10.0.0.20");
    publications();
    q.sync([&] { discovery.forgetConsoles(); });
    EXPECT_TRUE(consoles().empty());
    EXPECT_TRUE(sources().empty());
    const auto lists = publications();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].empty());
}

}  // namespace
}  // namespace tickwell
