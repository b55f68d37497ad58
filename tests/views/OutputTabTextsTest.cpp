/*
 * Checks the texts, colours and entry values behind the output cards by handing plain states to
 * OutputTexts and comparing what comes back, without a window or a controller. The status tables
 * set several conditions at once in one row, so they pin down which condition wins, not only which
 * text belongs to it. Where a test calls estonian(), the checks before it expect English and those
 * after it Estonian, so their order matters. The functions are called anew after the switch, which
 * shows that they choose the language at the call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "TabTextsTesting.hpp"
#include "views/common/Palette.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {
namespace {

using testkit::TabTexts;
using Entry = ChoiceBox::Entry;

// Reduces entries to their texts in order, so that one comparison covers wording, order and count.
// The values behind the entries are checked apart from this.
std::vector<QString> texts(const std::vector<Entry>& entries) {
    std::vector<QString> shown;
    for (const Entry& entry : entries) shown.push_back(entry.text);
    return shown;
}

// The rows fix the order of the tests: off wins over everything, then no destination, then a
// missing one, then an error, then whether messages go out. Row three has an error too, yet with
// destination 77 missing it reads "Destination not connected"; row four differs in that the
// destination is there, and so it reads "Error".
TEST_F(TabTexts, MTCStatusRowsAreTestedInOrder) {
    using State = OutputTexts::MTCState;
    struct Case {
        State state;
        StatusPair status;
        QString estonian;
    };
    // The last two rows leave out hasError and so take its default, which must mean no error for
    // "Sending" and "Waiting for code" to come out. Destination 0 is a real choice here, not the
    // absence of one.
    const std::vector<Case> cases{
        {{.enabled = false, .hasError = true, .destination = std::nullopt, .destinationMissing = true, .sending = true},
         {QStringLiteral("Off"), Palette::grey}, QStringLiteral("Väljas")},
        {{.enabled = true, .hasError = true, .destination = std::nullopt, .destinationMissing = false, .sending = true},
         {QStringLiteral("Select destination"), Palette::amber}, QStringLiteral("Vali sihtkoht")},
        {{.enabled = true, .hasError = true, .destination = 77, .destinationMissing = true, .sending = true},
         {QStringLiteral("Destination not connected"), Palette::red}, QStringLiteral("Sihtkoht pole ühendatud")},
        // MIDI not running: MTC goes nowhere, whatever the count of messages says.
        {{.enabled = true, .hasError = true, .destination = 0, .destinationMissing = false, .sending = true},
         {QStringLiteral("Error"), Palette::red}, QStringLiteral("Viga")},
        {{.enabled = true, .destination = 0, .destinationMissing = false, .sending = true},
         {QStringLiteral("Sending"), Palette::green}, QStringLiteral("Saadab")},
        {{.enabled = true, .destination = 0, .destinationMissing = false, .sending = false},
         {QStringLiteral("Waiting for code"), Palette::grey}, QStringLiteral("Ootab koodi")},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputTexts::mtcStatus(c.state), c.status) << c.status.text.toStdString();
    estonian();
    // Compares the text alone: the colours were checked in the pass above.
    for (const Case& c : cases) EXPECT_EQ(OutputTexts::mtcStatus(c.state).text, c.estonian);
}

TEST_F(TabTexts, MTCDestinationsKeepAVanishedChoiceAsNotConnected) {
    // Choice 11 is in this list, so the result has two fixed entries and the two destinations,
    // four in all. Choice 99 is not, and is passed as missing: "Not connected" comes in third and
    // makes five.
    const std::vector<MIDIDest> destinations{{.id = 11, .name = "rtpmidi:LV1 session"}, {.id = 12, .name = "system:midi_playback_1"}};
    const std::vector<Entry> chosenListed = OutputTexts::mtcDestinations(destinations, 11, false);
    EXPECT_EQ(texts(chosenListed), (std::vector<QString>{QStringLiteral("Select destination"),
                                                         QStringLiteral("Tallowbrook Tickwell MTC (on this computer)"),
                                                         QStringLiteral("rtpmidi:LV1 session"), QStringLiteral("system:midi_playback_1")}));
    // The first entry carries an empty value and the second carries 0. The two must stay apart, or
    // choosing the program's own port would read as choosing nothing.
    EXPECT_EQ(chosenListed[0].value, QVariant());
    EXPECT_EQ(chosenListed[1].value, QVariant(0));
    EXPECT_EQ(chosenListed[3].value, QVariant(12));
    const std::vector<Entry> vanished = OutputTexts::mtcDestinations(destinations, 99, true);
    // The entry keeps the id 99 as its value, so a picker can still find the stored choice in its
    // list.
    EXPECT_EQ(vanished[2], (Entry{QStringLiteral("Not connected"), 99}));
    EXPECT_EQ(vanished.size(), 5u);
    // Both must survive the way to a value and back: no choice stays no choice, and a negative id
    // stays an id, so no negative number can serve as the mark for "none".
    EXPECT_EQ(OutputTexts::destinationOf(OutputTexts::destinationValue(std::nullopt)), std::nullopt);
    EXPECT_EQ(OutputTexts::destinationOf(OutputTexts::destinationValue(-5)), -5);
    estonian();
    EXPECT_EQ(texts(OutputTexts::mtcDestinations({}, 99, true)),
              (std::vector<QString>{QStringLiteral("Vali sihtkoht"), QStringLiteral("Tallowbrook Tickwell MTC (selles arvutis)"),
                                    QStringLiteral("Pole ühendatud")}));
}

TEST_F(TabTexts, RateEntriesStartWithSameAsInputAndUseTheLanguagesSeparator) {
    const std::vector<Entry> entries = OutputTexts::rateEntries(FrameRate::allCases);
    EXPECT_EQ(texts(entries), (std::vector<QString>{QStringLiteral("Same as input"), QStringLiteral("23.976 fps"), QStringLiteral("24 fps"),
                                                    QStringLiteral("25 fps"), QStringLiteral("29.97 fps"), QStringLiteral("29.97 DF fps"),
                                                    QStringLiteral("30 fps")}));
    EXPECT_EQ(OutputTexts::rateOf(entries[0].value), std::nullopt);
    // "Same as input" takes index 0, which moves each rate up by one: allCases[0], shown as 23.976
    // fps, is entries[1].
    for (std::size_t i = 0; i < FrameRate::allCases.size(); ++i) EXPECT_EQ(OutputTexts::rateOf(entries[i + 1].value), FrameRate::allCases[i]);
    // The second sign is the typographic minus, not the hyphen of the keyboard; a search or
    // comparison with "-" would not match it.
    EXPECT_EQ(texts(OutputTexts::signEntries()), (std::vector<QString>{QStringLiteral("+"), QStringLiteral("−")}));
    estonian();
    EXPECT_EQ(texts(OutputTexts::rateEntries(FrameRate::allCases)),
              (std::vector<QString>{QStringLiteral("Sama mis sisend"), QStringLiteral("23,976 fps"), QStringLiteral("24 fps"),
                                    QStringLiteral("25 fps"), QStringLiteral("29,97 fps"), QStringLiteral("29,97 DF fps"),
                                    QStringLiteral("30 fps")}));
    EXPECT_EQ(texts(OutputTexts::signEntries()), (std::vector<QString>{QStringLiteral("+"), QStringLiteral("−")}));
}

// While LTC is on, an error comes before "Playing", and a missing device gives red. While it is
// off, the device decides: present gives "Off", even with an error, and absent gives "Select
// interface".
TEST_F(TabTexts, LTCStatusAndLevelEntries) {
    using State = OutputTexts::LTCState;
    struct Case {
        State state;
        StatusPair status;
    };
    // Rows 1 and 3 are used again by index for the Estonian texts below, so a row put in before
    // them would change what those lines check.
    const std::vector<Case> cases{
        {{.enabled = true, .hasError = true, .devicePresent = true, .playing = true}, {QStringLiteral("Error"), Palette::red}},
        {{.enabled = true, .hasError = false, .devicePresent = true, .playing = true}, {QStringLiteral("Playing"), Palette::green}},
        {{.enabled = true, .hasError = false, .devicePresent = true, .playing = false}, {QStringLiteral("Waiting for code"), Palette::grey}},
        {{.enabled = true, .hasError = false, .devicePresent = false, .playing = false},
         {QStringLiteral("Output not connected"), Palette::red}},
        {{.enabled = false, .hasError = true, .devicePresent = true, .playing = true}, {QStringLiteral("Off"), Palette::grey}},
        {{.enabled = false, .hasError = false, .devicePresent = false, .playing = false},
         {QStringLiteral("Select interface"), Palette::grey}},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputTexts::ltcStatus(c.state), c.status) << c.status.text.toStdString();
    const std::vector<Entry> levels = OutputTexts::levelEntries();
    EXPECT_EQ(texts(levels), (std::vector<QString>{QStringLiteral("−24.0 dBFS"), QStringLiteral("−18.0 dBFS"), QStringLiteral("−12.0 dBFS"),
                                                   QStringLiteral("−6.0 dBFS")}));
    // The value is the number itself, so it does not depend on the minus sign or the decimal
    // separator in the text.
    EXPECT_EQ(levels[1].value, QVariant(-18.0));
    estonian();
    EXPECT_EQ(OutputTexts::levelEntries().back().text, QStringLiteral("−6,0 dBFS"));
    EXPECT_EQ(OutputTexts::ltcStatus(cases[3].state).text, QStringLiteral("Väljund pole ühendatud"));
    EXPECT_EQ(OutputTexts::ltcStatus(cases[1].state).text, QStringLiteral("Mängib"));
}

// While sending is off only the address counts: "Off" if it is good, "Enter IP" if not, whatever
// the error number says. While it is on, a bad address comes before an error number, and an error
// number before the question whether code runs.
TEST_F(TabTexts, NetworkStatusShowsTheSystemsTextForAFailedSend) {
    using State = OutputTexts::NetState;
    struct Case {
        State state;
        StatusPair status;
    };
    // Row 4 has an error and no running code, and still shows the error. The expected texts come
    // from strerror, so they match the C library the test runs with. Rows 1 to 3 are used again by
    // index below.
    const std::vector<Case> cases{
        {{.on = false, .addressOK = true, .errorNumber = EHOSTUNREACH, .codeRunning = true}, {QStringLiteral("Off"), Palette::grey}},
        {{.on = false, .addressOK = false, .errorNumber = 0, .codeRunning = true}, {QStringLiteral("Enter IP"), Palette::grey}},
        {{.on = true, .addressOK = false, .errorNumber = EHOSTUNREACH, .codeRunning = true},
         {QStringLiteral("Invalid address"), Palette::red}},
        {{.on = true, .addressOK = true, .errorNumber = EHOSTUNREACH, .codeRunning = true},
         {QString::fromLocal8Bit(std::strerror(EHOSTUNREACH)), Palette::red}},
        {{.on = true, .addressOK = true, .errorNumber = ENETUNREACH, .codeRunning = false},
         {QString::fromLocal8Bit(std::strerror(ENETUNREACH)), Palette::red}},
        {{.on = true, .addressOK = true, .errorNumber = 0, .codeRunning = true}, {QStringLiteral("Sending"), Palette::green}},
        {{.on = true, .addressOK = true, .errorNumber = 0, .codeRunning = false}, {QStringLiteral("Waiting for code"), Palette::grey}},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputTexts::netStatus(c.state), c.status) << c.status.text.toStdString();
    // Linux's own words, as the C library has them, in both languages.
    EXPECT_EQ(OutputTexts::netStatus(cases[3].state).text, QStringLiteral("No route to host"));
    estonian();
    // This text comes from the C library, which follows the locale of the process and not the
    // program's own language switch.
    EXPECT_EQ(OutputTexts::netStatus(cases[3].state).text, QStringLiteral("No route to host"));
    EXPECT_EQ(OutputTexts::netStatus(cases[1].state).text, QStringLiteral("Sisesta IP"));
    EXPECT_EQ(OutputTexts::netStatus(cases[2].state).text, QStringLiteral("Vigane aadress"));
}

// The second argument says whether the address is valid. The outline needs both a text in the
// field and a false there, so an empty field stays plain while "192.168.1" turns red.
TEST_F(TabTexts, FieldsAreOutlinedRedByTheirOwnRules) {
    EXPECT_FALSE(OutputTexts::addressBad("", false));  // an empty field is not outlined
    EXPECT_TRUE(OutputTexts::addressBad("192.168.1", false));
    EXPECT_FALSE(OutputTexts::addressBad("192.168.1.255", true));
    struct Case {
        const char* port;
        bool bad;
    };
    // Unlike an empty address, an empty port is bad. The highest good port is 65535, so 70000
    // fails. A leading plus is accepted and a leading space is not. 0 is not outlined either,
    // which does not yet make it a port the OSC card will send to.
    for (const Case& c : {Case{"70000", true}, Case{"abc", true}, Case{"", true}, Case{"+80", false}, Case{" 80", true},
                          Case{"0", false}, Case{"53000", false}, Case{"65535", false}}) {
        EXPECT_EQ(OutputTexts::portBad(c.port), c.bad) << '"' << c.port << '"';
    }
    // An OSC address pattern starts with a slash, so "timecode" and the empty text both fail, and
    // the empty pattern gets no exception as the empty IP address does.
    EXPECT_TRUE(OutputTexts::patternBad("timecode"));
    EXPECT_TRUE(OutputTexts::patternBad(""));
    EXPECT_FALSE(OutputTexts::patternBad("/tallowbrook/timecode"));
}

}  // namespace
}  // namespace tickwell
