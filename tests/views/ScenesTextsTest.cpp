/*
 * Checks the functions behind the Scenes tab that turn a width into column and clock sizes, a set
 * of facts into texts and colours, and an interface list into local addresses. Many tests walk a
 * table of cases and compare whole results, so wording, colour and precedence are pinned together.
 * Texts follow the process-wide language, so a Language guard has to be in place before a text
 * function is called, and a later guard in the same block takes over from the earlier one. Ages
 * and times are passed in as arguments, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

#include "TabTextsTesting.hpp"
#include "app/controller/SceneRecallState.hpp"
#include "platform/LanguageFlag.hpp"
#include "console/LocalAddresses.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/BannerTexts.hpp"
#include "views/scenes/ConsoleTexts.hpp"
#include "views/scenes/LV1SetupHelp.hpp"
#include "views/scenes/LV1SetupPopover.hpp"
#include "views/scenes/SceneOutputTexts.hpp"
#include "views/scenes/ScenesLayout.hpp"

namespace tickwell {
namespace {

using Phase = LV1LinkState::Phase;

// Switches the process-wide language for one test; English again afterwards.
struct Language {
    explicit Language(bool estonian) { LanguageFlag::shared().switchTo(estonian, false); }
    // Goes to English whatever was set before, not back to the earlier value, so two guards in one
    // block also end in English.
    ~Language() { LanguageFlag::shared().switchTo(false, false); }
    // A copy would switch to English when it is destroyed, while the original is still in use.
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
};
constexpr std::int32_t network = SceneRecallState::networkDestination;

TEST(ScenesLayout, ClockSizeFollowsTheTabWidthWithinItsLimits) {
    EXPECT_DOUBLE_EQ(ScenesLayout::clockSize(600), 40);
    EXPECT_DOUBLE_EQ(ScenesLayout::clockSize(720), 40);
    // The values fit a straight line from 40 at 720 to 120 at 1256: 40 + 260 × 80 / 536 = 78.806.
    EXPECT_NEAR(ScenesLayout::clockSize(980), 78.806, 0.001);
    EXPECT_DOUBLE_EQ(ScenesLayout::clockSize(1256), 120);
    EXPECT_DOUBLE_EQ(ScenesLayout::clockSize(2000), 120);
    // Fractional in between: not rounded.
    EXPECT_NE(ScenesLayout::clockSize(981), std::round(ScenesLayout::clockSize(981)));
}

TEST(ScenesLayout, ColumnLinesWidenTheConsoleAndNameColumnsUpToTheirLimits) {
    struct Case {
        qreal width;
        std::array<qreal, 6> xs;
    };
    // Above 800 the LV1 column grows from 150 by 0.4 of the extra width and the name column from
    // 130 by 0.3 of it, rounded, up to 260 and 220. At 900 that is 190 and 160; with 10 points of
    // gap each, the lines stand at 349 + 200 = 549 and 549 + 170 = 719. The last line is the width
    // less 157 with no lower limit, so only a wide enough table keeps it right of the others.
    for (const Case& c : std::vector<Case>{
             {0, {215, 279, 349, 509, 649, -157}},
             {800, {215, 279, 349, 509, 649, 643}},
             {900, {215, 279, 349, 549, 719, 743}},
             {1001, {215, 279, 349, 589, 789, 844}},  // 0.4 × 201 = 80.4, 0.3 × 201 = 60.3
             {1075, {215, 279, 349, 619, 842, 918}},  // LV1 at 260; name 212.5 rounds to 213
             {1100, {215, 279, 349, 619, 849, 943}},
             {1200, {215, 279, 349, 619, 849, 1043}},
         }) {
        EXPECT_EQ(ScenesLayout::columnLineXs(c.width), c.xs) << c.width;
    }
    EXPECT_EQ(ScenesLayout::lv1ColumnWidth(1075), 260);
    EXPECT_EQ(ScenesLayout::nameColumnWidth(1100), 220);
    EXPECT_EQ(ScenesLayout::nameColumnWidth(805), 132);  // 1.5 rounds away from zero
}

TEST(BannerTexts, CountdownRoundsUpAndNeverGoesBelowZero) {
    struct Case {
        double due, now;
        QString text;
    };
    // 0.2 s left rounds up to 0:01, so 0:00 appears only once the time is due. A time already past
    // is held at zero.
    for (const Case& c : std::vector<Case>{
             {100.2, 100, QStringLiteral("0:01")},
             {99, 100, QStringLiteral("0:00")},
             {100, 100, QStringLiteral("0:00")},
             {105, 100, QStringLiteral("0:05")},
             {160, 100, QStringLiteral("1:00")},
             {160, 101, QStringLiteral("0:59")},
             {165, 100, QStringLiteral("1:05")},
         }) {
        EXPECT_EQ(BannerTexts::countdownText(BannerTexts::countdownSeconds(c.due, c.now)), c.text) << c.due << " " << c.now;
    }
}

TEST(BannerTexts, CountdownLineHasOneElementMoreInEstonian) {
    Language english(false);
    EXPECT_EQ(BannerTexts::delayLead(QStringLiteral("12 (Intro)")), QStringLiteral("Scene 12 (Intro) in"));
    // The optional is empty because the English line needs nothing after the seconds. The Estonian
    // lead has no word for "in"; the trailing word carries that meaning.
    EXPECT_FALSE(BannerTexts::delayTrail());
    EXPECT_EQ(BannerTexts::sendSceneTitle(QStringLiteral("7")), QStringLiteral("Send scene 7"));
    Language estonian(true);
    EXPECT_EQ(BannerTexts::delayLead(QStringLiteral("12 (Intro)")), QStringLiteral("Stseen 12 (Intro)"));
    EXPECT_EQ(BannerTexts::delayTrail(), QStringLiteral("pärast"));
    EXPECT_EQ(BannerTexts::catchUpMessage(QStringLiteral("7")),
              QStringLiteral("Aeg hüppas või kood katkes. Praegu peaks olema stseen 7."));
}

// copies counts what came back: none, one for a reply, two for a confirmed change. The age decides
// how long an unconfirmed send may stay grey: up to 0.5 s when there was a reply, up to 1 s when
// there was none.
TEST(SceneOutputTexts, FeedbackTurnsByCopiesAndAge) {
    Language english(false);
    const QString label = QStringLiteral("12 (Intro)");
    auto sent = [](int copies, bool canListen = true, bool outOfRange = false) {
        return std::optional(SceneFeedback{.scene = 12, .sentAt = 0, .copies = copies, .canListen = canListen, .outOfRange = outOfRange});
    };
    struct Case {
        std::optional<SceneFeedback> feedback;
        double age;
        std::optional<StatusPair> shown;
    };
    const StatusPair justSent{QStringLiteral("Scene 12 (Intro) sent"), Palette::grey};
    const StatusPair notConfirmed{QStringLiteral("Scene 12 (Intro): console replied, change not confirmed"), Palette::amber};
    const StatusPair noReply{QStringLiteral("Scene 12 (Intro): no reply from console"), Palette::red};
    // A destination that cannot listen is not reported as silent, even after five seconds. The
    // text for a scene out of range uses the bare number 12, not the label.
    for (const Case& c : std::vector<Case>{
             {std::nullopt, 3, std::nullopt},
             {sent(1), 0.4, justSent},
             {sent(1), 0.5, notConfirmed},
             {sent(1), 0.9, notConfirmed},
             {sent(0), 0.9, justSent},
             {sent(0), 1.0, noReply},
             {sent(2), 0, StatusPair{QStringLiteral("Scene 12 (Intro) confirmed"), Palette::green}},
             {sent(0, false), 5, StatusPair{QStringLiteral("Scene 12 (Intro) sent. This destination sends no reply."), Palette::grey}},
             {sent(0, true, true), 5,
              StatusPair{QStringLiteral("Scene 12 NOT sent: MIDI reaches only scenes 1–128. Use the LV1 network connection."),
                         Palette::red}},
         }) {
        EXPECT_EQ(SceneOutputTexts::sendFeedback(c.feedback, c.age, label), c.shown) << c.age;
    }
}

TEST(SceneOutputTexts, UnchangedConsoleHintComesAfterASecondWithoutConfirmation) {
    Language english(false);
    const auto feedback = [](int copies, bool canListen) {
        return std::optional(SceneFeedback{.scene = 3, .copies = copies, .canListen = canListen});
    };
    // Each of these four lacks one condition: something sent, a full second of age, a missing
    // confirmation, a destination that can listen.
    EXPECT_FALSE(SceneOutputTexts::unchangedConsoleHint(std::nullopt, 5, 0));
    EXPECT_FALSE(SceneOutputTexts::unchangedConsoleHint(feedback(1, true), 0.9, 7));
    EXPECT_FALSE(SceneOutputTexts::unchangedConsoleHint(feedback(2, true), 5, 7));
    EXPECT_FALSE(SceneOutputTexts::unchangedConsoleHint(feedback(0, false), 5, 0));
    // The destination picks the advice. The network connection sends scenes by name, so the name
    // is what to check; with no destination set the MIDI settings are named instead.
    EXPECT_EQ(SceneOutputTexts::unchangedConsoleHint(feedback(1, true), 1, network),
              QStringLiteral("The console did not change scene. Check that the row's scene name exists in LV1."));
    EXPECT_EQ(SceneOutputTexts::unchangedConsoleHint(feedback(0, true), 2, std::nullopt),
              QStringLiteral("Check LV1 MIDI panel: Input and Output Port, Follow and Generate Program Change. See LV1 setup."));
}

TEST(SceneOutputTexts, OutputStatusTakesTheFirstProblemInOrder) {
    Language english(false);
    using Facts = SceneOutputTexts::OutputFacts;
    struct Case {
        Facts facts;
        std::optional<StatusPair> shown;
    };
    // A missing destination comes first, and its text depends on what is missing: a choice, the
    // console for the network, its connection, or a port. Without timed rows the two name problems
    // stay unmentioned; they show once a row has a time. An empty result means there is no problem
    // to report.
    for (const Case& c : std::vector<Case>{
             {{.destination = std::nullopt, .destinationMissing = true}, StatusPair{QStringLiteral("Select destination"), Palette::amber}},
             {{.destination = network, .destinationMissing = true}, StatusPair{QStringLiteral("Select LV1 console"), Palette::amber}},
             {{.destination = network, .consoleChosen = true, .destinationMissing = true},
              StatusPair{QStringLiteral("LV1 not connected"), Palette::red}},
             {{.destination = 77, .destinationMissing = true}, StatusPair{QStringLiteral("Destination not connected"), Palette::red}},
             {{.destination = 0, .nameProblems = 2}, StatusPair{QStringLiteral("No times yet"), Palette::grey}},
             {{.destination = 0, .hasTimedRows = true, .nameProblems = 2}, StatusPair{QStringLiteral("Fix names"), Palette::red}},
             {{.destination = 0, .hasTimedRows = true}, std::nullopt},
         }) {
        EXPECT_EQ(SceneOutputTexts::outputStatus(c.facts), c.shown);
    }
}

TEST(SceneOutputTexts, ConsoleLineSaysTheOtherSessionFirst) {
    Language english(false);
    // In another session the line shows the scene name, or ? without one, and ignores the label 3.
    // In the same session only the label counts, so a name without a label is still unknown.
    EXPECT_EQ(SceneOutputTexts::consoleLine(true, std::nullopt, QStringLiteral("3")), QStringLiteral("Console: ? (other session)"));
    EXPECT_EQ(SceneOutputTexts::consoleLine(false, "Intro", std::nullopt), QStringLiteral("Console scene unknown"));
    EXPECT_EQ(SceneOutputTexts::consoleLine(false, "Intro", QStringLiteral("3 (Intro)")), QStringLiteral("Console scene 3 (Intro)"));
    Language estonian(true);
    EXPECT_EQ(SceneOutputTexts::consoleLine(true, "Intro", std::nullopt), QStringLiteral("Puldis: Intro (teine sessioon)"));
}

TEST(SceneOutputTexts, DestinationsKeepAMissingChoiceVisible) {
    Language english(false);
    const std::vector<MIDIDest> ports{{.id = 11, .name = "rtpmidid"}};
    const auto texts = [](const std::vector<ChoiceBox::Entry>& entries) {
        QStringList list;
        for (const auto& entry : entries) list << entry.text;
        return list;
    };
    EXPECT_EQ(texts(SceneOutputTexts::destinationEntries(ports, 11, false)),
              (QStringList{"Select destination", "LV1 network (scene by name)", "Tallowbrook Tickwell MTC (on this computer)", "rtpmidid"}));
    // The chosen destination is missing, so an entry for it goes in at index 3, after the three
    // fixed entries and before the port: 3 + 1 + 1 = 5.
    const auto missing = SceneOutputTexts::destinationEntries(ports, network, true);
    ASSERT_EQ(missing.size(), 5u);
    EXPECT_EQ(missing[3].text, QStringLiteral("Not connected"));
    // The extra entry keeps the chosen value, so showing it in the picker does not change the
    // choice.
    EXPECT_EQ(SceneOutputTexts::destinationOf(missing[3].value), network);
    EXPECT_EQ(SceneOutputTexts::destinationOf(missing[0].value), std::nullopt);
    // Texts count channels from one, values from zero as MIDI messages do, so 16 is stored as 15.
    EXPECT_EQ(SceneOutputTexts::channelEntries().back().text, QStringLiteral("16"));
    EXPECT_EQ(SceneOutputTexts::channelEntries().back().value, QVariant(15));
}

TEST(ConsoleTexts, LinkStatusByChoiceAndPhase) {
    Language english(false);
    using Facts = ConsoleTexts::LinkFacts;
    struct Case {
        Facts facts;
        std::optional<StatusPair> shown;
        bool hint;
    };
    // Without a chosen console the number found decides first, then whether the network is the
    // destination; with one, the link phase decides. The hint is a separate answer: the second
    // case wants it with no status text at all, while connecting and connected do not want it. A
    // missing adapter replaces the amber searching text with a red one that names the adapter.
    for (const Case& c : std::vector<Case>{
             {{.consolesFound = 2}, StatusPair{QStringLiteral("2 LV1 found on the network. Select one to read its scenes."), Palette::grey}, false},
             {{.networkDestination = false}, std::nullopt, true},
             {{.networkDestination = true}, StatusPair{QStringLiteral("No LV1 found on the network yet."), Palette::amber}, true},
             {{.consoleChosen = true, .phase = Phase::off}, std::nullopt, false},
             {{.consoleChosen = true, .phase = Phase::searching}, StatusPair{QStringLiteral("Looking for the console…"), Palette::amber}, true},
             {{.consoleChosen = true, .phase = Phase::searching, .adapterMissing = true, .adapter = QStringLiteral("enp3s0")},
              StatusPair{QStringLiteral("Network adapter enp3s0 is not connected. Plug in its cable or choose Network: Automatic."), Palette::red},
              true},
             {{.consoleChosen = true, .phase = Phase::connecting}, StatusPair{QStringLiteral("Connecting…"), Palette::amber}, false},
             {{.consoleChosen = true, .phase = Phase::connected}, StatusPair{QStringLiteral("Connected · 0 scenes"), Palette::green}, false},
             {{.consoleChosen = true, .phase = Phase::connected, .sceneCount = 24, .currentName = "Intro"},
              StatusPair{QStringLiteral("Connected · 24 scenes · current Intro"), Palette::green}, false},
             {{.consoleChosen = true, .phase = Phase::lost}, StatusPair{QStringLiteral("Connection lost, retrying…"), Palette::red}, true},
         }) {
        EXPECT_EQ(ConsoleTexts::linkStatus(c.facts), c.shown);
        EXPECT_EQ(ConsoleTexts::linkNeedsHint(c.facts), c.hint);
    }
    Language estonian(true);
    EXPECT_EQ(ConsoleTexts::linkStatus({.consolesFound = 2})->text, QStringLiteral("Võrgus on 2 LV1. Vali, et stseenid puldist lugeda."));
    EXPECT_EQ(ConsoleTexts::linkStatus({.consoleChosen = true, .phase = Phase::connected, .sceneCount = 3, .currentName = "A"})->text,
              QStringLiteral("Ühendatud · 3 stseeni · praegu A"));
}

LV1Console console(std::string id, std::string name, std::vector<std::string> endpoints) {
    return {.id = std::move(id), .name = std::move(name), .port = 1, .endpoints = std::move(endpoints), .lastSeen = {}, .macs = {}};
}

TEST(ConsoleTexts, ConsoleEntriesShowNamesAddressesAndAChosenConsoleNotFound) {
    Language english(false);
    const std::vector<LV1Console> found{console("a", "LV1 A", {"192.168.1.20"}), console("b", "LV1 B", {})};
    const auto name = [](const LV1Console& c) { return c.id == "a" ? std::string("FOH") : c.name; };
    auto entries = ConsoleTexts::consoleEntries(found, std::string("a"), std::nullopt, name);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, QStringLiteral("None"));
    EXPECT_EQ(entries[1].text, QStringLiteral("FOH · 192.168.1.20"));
    EXPECT_EQ(entries[2].text, QStringLiteral("LV1 B"));
    // The chosen id is not among the consoles found, so it gets an entry made from the remembered
    // name. Its value is still the id, which keeps the choice intact when the list is rebuilt.
    entries = ConsoleTexts::consoleEntries({}, std::string("gone"), std::string("LV1"), name);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].text, QStringLiteral("LV1 (not found)"));
    EXPECT_EQ(ConsoleTexts::textOf(entries[1].value), "gone");
}

TEST(ConsoleTexts, AdapterEntriesShowAnUnpluggedChoiceByItsRememberedName) {
    Language english(false);
    const std::vector<LV1Net::Adapter> adapters{{.id = "eth0", .name = "SoundGrid", .ipv4 = "10.0.0.2"},
                                                {.id = "br0", .name = "br0", .ipv4 = std::nullopt}};
    // The chosen usb0 is not in the list, so it gets its own entry straight after Automatic, ahead
    // of the two that are present. Without an IPv4 address the brackets around br0 are still
    // filled.
    auto entries = ConsoleTexts::adapterEntries(adapters, std::string("usb0"), std::string("USB dongle"), true);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Automatic"));
    EXPECT_EQ(entries[1].text, QStringLiteral("USB dongle (not connected)"));
    EXPECT_EQ(entries[2].text, QStringLiteral("SoundGrid (10.0.0.2)"));
    EXPECT_EQ(entries[3].text, QStringLiteral("br0 (br0)"));
    Language estonian(true);
    // With no remembered name the id is shown.
    entries = ConsoleTexts::adapterEntries({}, std::string("usb0"), std::nullopt, true);
    EXPECT_EQ(entries[1].text, QStringLiteral("usb0 (pole ühendatud)"));
}

TEST(ConsoleTexts, NicknameDialogQuotesTheAnnouncedNameAndAddress) {
    Language estonian(true);
    // FOH is the nickname and fills the field. The explanation quotes the name the console itself
    // announces, because an empty field means that name.
    const Prompts::Alert alert = ConsoleTexts::nicknameAlert(console("a", "LV1-Main", {"10.0.0.9"}), "FOH");
    EXPECT_EQ(alert.message, "Nimi sellele puldile");
    EXPECT_EQ(alert.information, "Ainult Tickwell'is. Pult ise teatab end nimega \u201ELV1-Main\u201C (10.0.0.9). Tühi = see nimi.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Salvesta", "Katkesta"}));
    ASSERT_EQ(alert.fields.size(), 1u);
    EXPECT_EQ(alert.fields[0].text, "FOH");
    EXPECT_EQ(alert.fields[0].placeholder, "nt FOH");
    EXPECT_EQ(alert.fields[0].width, 240);
}

// An address list as getifaddrs gives one, built by hand.
struct FakeInterfaces {
    // entry points into its own node, at the characters of name and at one of the two addresses,
    // so a node must not move or be copied once it is filled.
    struct Node {
        ifaddrs entry{};
        sockaddr_in v4{};
        sockaddr_in6 v6{};
        std::string name;
    };
    // Held by pointer so that nodes stay where they are when the vector grows. Stored by value, a
    // reallocation would leave ifa_addr and ifa_next dangling.
    std::vector<std::unique_ptr<Node>> nodes;

    void add(std::string name, const char* address, unsigned flags) {
        auto node = std::make_unique<Node>();
        node->name = std::move(name);
        // Taken after the move and from the node's own string, since the parameter is gone when
        // add returns.
        node->entry.ifa_name = node->name.data();
        node->entry.ifa_flags = flags;
        if (std::strchr(address, ':') != nullptr) {
            node->v6.sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &node->v6.sin6_addr);
            node->entry.ifa_addr = reinterpret_cast<sockaddr*>(&node->v6);
        } else {
            node->v4.sin_family = AF_INET;
            inet_pton(AF_INET, address, &node->v4.sin_addr);
            node->entry.ifa_addr = reinterpret_cast<sockaddr*>(&node->v4);
        }
        // Linked before the push, while back() is still the previous node. The new entry's
        // ifa_next is null from its initialiser, which ends the list.
        if (!nodes.empty()) nodes.back()->entry.ifa_next = &node->entry;
        nodes.push_back(std::move(node));
    }
    // An empty list is null, because front() on an empty vector is undefined. The nodes still
    // belong to this object.
    const ifaddrs* list() const { return nodes.empty() ? nullptr : &nodes.front()->entry; }
};

TEST(LocalAddresses, ListsUpConsoleInterfacesWithTheirMediumInTheSystemsOrder) {
    using LocalAddresses::Medium;
    FakeInterfaces interfaces;
    interfaces.add("lo", "127.0.0.1", IFF_UP | IFF_LOOPBACK);
    interfaces.add("wlp2s0", "192.168.1.30", IFF_UP);
    interfaces.add("enp5s0", "10.0.0.2", IFF_UP);
    interfaces.add("enp5s0", "fe80::1", IFF_UP);
    interfaces.add("enp5s0", "10.0.0.3", IFF_UP);
    interfaces.add("enp6s0", "10.0.1.2", 0);            // down
    interfaces.add("tun0", "10.8.0.2", IFF_UP);         // not a console interface
    interfaces.add("usb0", "172.16.0.2", IFF_UP);       // neither cable nor Wi-Fi
    const auto entries = LocalAddresses::fromList(
        interfaces.list(), [](const std::string& name) { return name != "tun0"; },
        [](const std::string& name) {
            if (name.starts_with("wl")) return Medium::wifi;
            if (name.starts_with("en")) return Medium::cable;
            return Medium::other;
        });
    EXPECT_EQ(entries, (std::vector<LocalAddresses::Entry>{{"wlp2s0", "192.168.1.30", Medium::wifi},
                                                           {"enp5s0", "10.0.0.2", Medium::cable},
                                                           {"enp5s0", "10.0.0.3", Medium::cable},
                                                           {"usb0", "172.16.0.2", Medium::other}}));
    Language english(false);
    // usb0 is neither cable nor Wi-Fi, so its address stands without brackets.
    EXPECT_EQ(LV1SetupHelp::labelled(entries).join(QStringLiteral(", ")),
              QStringLiteral("192.168.1.30 (Wi-Fi), 10.0.0.2 (cable), 10.0.0.3 (cable), 172.16.0.2"));
    Language estonian(true);
    EXPECT_EQ(LV1SetupHelp::labelled(entries)[1], QStringLiteral("10.0.0.2 (kaabel)"));
    // Asks the real lookup, not the function passed in above.
    EXPECT_EQ(LocalAddresses::mediumOf("lo"), Medium::other);
}

TEST(LV1SetupPopover, APressWithinHalfASecondOfACloseDoesNotToggle) {
    using Clock = LV1SetupPopover::Clock;
    const Clock::time_point closed = Clock::now();
    // The earliest time point stands for no close so far. Subtracting it from the present can
    // overflow a signed count, so mind this value when changing the comparison.
    EXPECT_TRUE(LV1SetupPopover::mayToggle(closed, Clock::time_point::min()));
    EXPECT_FALSE(LV1SetupPopover::mayToggle(closed + std::chrono::milliseconds(300), closed));
    // The limit itself still refuses: 500 ms counts as too soon, 600 ms does not.
    EXPECT_FALSE(LV1SetupPopover::mayToggle(closed + std::chrono::milliseconds(500), closed));
    EXPECT_TRUE(LV1SetupPopover::mayToggle(closed + std::chrono::milliseconds(600), closed));
}

}  // namespace
}  // namespace tickwell
