/*
 * Checks how the console discovery turns announcements into a console list, with no network
 * involved. Announcements enter either through the handler, run synchronously on the serial queue,
 * or through the inbox that the queue empties later. Results leave by two callbacks: whole lists
 * on the main queue, and reports on the chosen console on the serial queue. Time moves only when a
 * test advances the frozen clock, so expiry is tested to the exact second. Reading helpers first
 * pass through the serial queue, so a check sees the effect of the calls before it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <future>

#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "console/ConsoleDiscovery.hpp"
#include "console/LV1Net.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using Endpoints = std::vector<std::string>;

// The port is fixed at 4000; a test that varies it has to build the WOI::Announce itself.
WOI::Announce announce(std::string id, std::string name, Endpoints addresses = {}, std::vector<std::string> macs = {}) {
    return WOI::Announce{std::move(id), std::move(name), 4000, std::move(addresses), std::move(macs)};
}

// The announcement handling, fed directly on the link's queue; the publications arrive on the
// main queue.
struct ConsoleDiscoveryAnnouncements : ::testing::Test {
    testkit::TestApplication<> app;
    SerialQueue q{"tallowbrook.lv1link"};
    testkit::ManualClock clock{testkit::ManualClock::Mode::frozen};  // the 15 s are counted exactly
    // Filled and read on the main thread alone, so it needs no lock.
    std::vector<std::vector<LV1Console>> published;
    using ChosenReport = std::pair<std::string, std::optional<LV1Console>>;
    std::vector<ChosenReport> reported;  // on `q`
    // Declared after the queue, the clock and both result lists, so it is destroyed before them
    // and its callbacks never see a dead member.
    ConsoleDiscovery discovery{q, [this] { return clock.now(); }};

    ConsoleDiscoveryAnnouncements() {
        discovery.onConsoles = [this](const std::vector<LV1Console>& list) { published.push_back(list); };
        discovery.onChosen = [this](const std::string& id, const std::optional<LV1Console>& console) {
            reported.emplace_back(id, console);
        };
    }
    // The selected adapter is static state that outlives the fixture; left set, it would filter
    // senders in the next test.
    ~ConsoleDiscoveryAnnouncements() override { LV1Net::setSelectedAdapter(std::nullopt); }

    // Waits until the announcement has been handled, so a check may follow directly and capturing
    // the arguments by reference is sound.
    void hear(const WOI::Announce& a, const std::optional<std::string>& sender = std::nullopt) {
        q.sync([&] { discovery.handleAnnounce(a, sender); });
    }
    void prune() {
        q.sync([&] { discovery.pruneConsoles(); });
    }
    // Returns a copy taken on the queue, since the discovery's own map may only be read there
    // while the checks run on the test's thread.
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
    // An unknown id makes at() throw, which fails the test instead of passing for an empty list.
    Endpoints endpoints(const std::string& id) { return consoles().at(id).endpoints; }
    // What was said of the chosen console so far, emptied.
    std::vector<ChosenReport> reports() {
        std::vector<ChosenReport> copy;
        // The exchange runs on the queue because onChosen appends there; emptying the list lets
        // the next call return only newer reports.
        q.sync([&] { copy = std::exchange(reported, {}); });
        return copy;
    }
    // Everything published so far, emptied.
    std::vector<std::vector<LV1Console>> publications() {
        // The order matters: the empty sync lets queued work finish and post its lists, then
        // draining the main queue delivers them. The other way round, a list posted late would be
        // missed.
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
}

TEST_F(ConsoleDiscoveryAnnouncements, RecordsOnlySendersHeardOnTheSelectedAdapter) {
    LV1Net::setSelectedAdapter("eth7");
    // The zone after the percent sign tells where a sender was heard: eth0 is not the selected
    // eth7, so this one is left out. The IPv4 sender below carries no zone and is kept.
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

    // Each entry differs from the one before in a single field, in turn name, address, MAC and
    // port, so each must cause a publication by itself. "FOH left" still sorts before "Stage",
    // which keeps it at index 0.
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
    // Now at 14.9 s, the forty are just inside the limit; 200 ms later they are at 15.1 s, while
    // "stays" has been silent for only 5.1 s.
    clock.advance(4900ms);
    prune();
    EXPECT_EQ(consoles().size(), 41u);
    EXPECT_TRUE(publications().empty());

    clock.advance(200ms);
    prune();
    EXPECT_EQ(consoles().size(), 1u);
    EXPECT_TRUE(consoles().contains("stays"));
    // "stays" was heard without a sender, so no entry remains even for the survivor.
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
    discovery.forgetConsoles();
    EXPECT_TRUE(consoles().empty());
    EXPECT_TRUE(sources().empty());
    const auto lists = publications();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].empty());
}

// The link hears of the chosen console alone: when chosen, after each of its announcements, and
// when it leaves the list.
TEST_F(ConsoleDiscoveryAnnouncements, ReportsOnlyTheChosenConsole) {
    discovery.choose("b");
    EXPECT_EQ(reports(), (std::vector<ChosenReport>{{"b", std::nullopt}}));  // not heard yet

    hear(announce("a", "FOH", {"10.0.0.1"}));
    EXPECT_TRUE(reports().empty());
    // Two identical announcements give two reports, although a repeat does not publish the list
    // again.
    hear(announce("b", "Monitors", {"10.0.0.2"}));
    hear(announce("b", "Monitors", {"10.0.0.2"}));
    auto said = reports();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], (ChosenReport{"b", consoles().at("b")}));

    discovery.choose("a");
    EXPECT_EQ(reports(), (std::vector<ChosenReport>{{"a", consoles().at("a")}}));

    // "b" falling silent is no news; "a" leaving the list is.
    clock.advance(10s);
    hear(announce("a", "FOH", {"10.0.0.1"}));
    reports();
    // At 15 s "b" has been silent for 15 s and "a" for 5 s; ten seconds later "a" reaches its own
    // limit.
    clock.advance(5s);
    prune();
    EXPECT_TRUE(reports().empty());
    clock.advance(10s);
    prune();
    EXPECT_EQ(reports(), (std::vector<ChosenReport>{{"a", std::nullopt}}));

    hear(announce("a", "FOH", {"10.0.0.1"}));
    reports();
    discovery.forgetConsoles();
    EXPECT_EQ(reports(), (std::vector<ChosenReport>{{"a", std::nullopt}}));

    discovery.choose(std::nullopt);
    hear(announce("a", "FOH", {"10.0.0.1"}));
    EXPECT_TRUE(reports().empty());
}

// A device announcing under ever new ids fills the list up to its bound and no further; the
// consoles known keep their place and their updates, and the chosen one is always taken in.
TEST_F(ConsoleDiscoveryAnnouncements, KeepsABoundedNumberOfConsolesButAlwaysTheChosenOne) {
    const auto forged = [](std::size_t i) { return announce("forged-" + std::to_string(i), "Forged", {"10.2.0.1"}); };
    hear(announce("foh", "FOH", {"10.0.0.1"}), "10.0.0.1");
    // "foh" holds one place, so keepAtMost - 1 of these ids get in and the last 100 are refused.
    // Refused ids publish nothing, hence exactly keepAtMost lists.
    for (std::size_t i = 1; i < ConsoleDiscovery::keepAtMost + 100; ++i) hear(forged(i), "10.2.0.1");
    EXPECT_EQ(consoles().size(), ConsoleDiscovery::keepAtMost);
    EXPECT_EQ(sources().size(), ConsoleDiscovery::keepAtMost);  // none for the ids turned away
    auto lists = publications();
    ASSERT_EQ(lists.size(), ConsoleDiscovery::keepAtMost);
    EXPECT_EQ(lists.back().size(), ConsoleDiscovery::keepAtMost);

    hear(announce("foh", "FOH left", {"10.0.0.1"}), "10.0.0.1");
    EXPECT_EQ(consoles().at("foh").name, "FOH left");
    EXPECT_EQ(publications().size(), 1u);

    hear(announce("stage", "Stage", {"10.0.0.3"}));
    EXPECT_FALSE(consoles().contains("stage"));
    discovery.choose("stage");
    // Being chosen does not bring back the announcement refused earlier; the console enters with
    // its next one, one above the bound.
    hear(announce("stage", "Stage", {"10.0.0.3"}));
    EXPECT_EQ(consoles().size(), ConsoleDiscovery::keepAtMost + 1);
    EXPECT_EQ(reports().back(), (ChosenReport{"stage", consoles().at("stage")}));

    // Once the forged ones are forgotten, newcomers are taken in again.
    clock.advance(10s);
    // Refreshing these two at 10 s leaves them 5 s old at the prune, when the forged ids reach 15
    // s.
    hear(announce("foh", "FOH left", {"10.0.0.1"}), "10.0.0.1");
    hear(announce("stage", "Stage", {"10.0.0.3"}));
    clock.advance(5s);
    prune();
    EXPECT_EQ(consoles().size(), 2u);
    hear(announce("spare", "Spare", {"10.0.0.4"}));
    EXPECT_TRUE(consoles().contains("spare"));
}

// What arrives while the queue is busy is taken in together and costs one publication; what
// does not fit in the inbox meanwhile is dropped rather than kept in memory.
TEST_F(ConsoleDiscoveryAnnouncements, TakesInWhatArrivedMeanwhileWithOnePublication) {
    std::promise<void> busy;
    // Holds the queue until the promise is set, so receive() must return without waiting for it.
    // The shared future makes the lambda copyable.
    q.async([done = busy.get_future().share()] { done.wait(); });
    for (std::size_t i = 0; i < 100; ++i) discovery.receive(announce("id-" + std::to_string(i), "Console"), std::nullopt);
    busy.set_value();
    EXPECT_EQ(consoles().size(), 100u);
    auto lists = publications();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 100u);

    // The same again changes nothing.
    for (std::size_t i = 0; i < 100; ++i) discovery.receive(announce("id-" + std::to_string(i), "Console"), std::nullopt);
    EXPECT_TRUE(publications().empty());

    std::promise<void> stuck;
    q.async([done = stuck.get_future().share()] { done.wait(); });
    // Fills the inbox exactly, with one id under changing names. The last name surviving shows
    // that all were taken in order, and "late" is the one too many.
    for (std::size_t i = 0; i < ConsoleDiscovery::inboxCapacity; ++i) {
        discovery.receive(announce("id-0", "Console " + std::to_string(i)), std::nullopt);
    }
    discovery.receive(announce("late", "Late"), std::nullopt);
    stuck.set_value();
    EXPECT_FALSE(consoles().contains("late"));
    EXPECT_EQ(consoles().at("id-0").name, "Console " + std::to_string(ConsoleDiscovery::inboxCapacity - 1));
    EXPECT_EQ(publications().size(), 1u);

    // The inbox was emptied once the queue ran again, so the same announcement now fits.
    discovery.receive(announce("late", "Late"), std::nullopt);
    EXPECT_TRUE(consoles().contains("late"));
}

}  // namespace
}  // namespace tickwell
