/*
 * Pins the wording, number formats, colours and thresholds that the text helpers behind the clock
 * tab return. Several tests set out their expectations as a table of cases and loop over it, so a
 * new rule is usually one more row. The helpers' results follow from their arguments and the
 * current language, which estonian() switches for the rest of a test, so English expectations have
 * to come before that call. The comparisons are exact, down to the kind of dash.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TabTextsTesting.hpp"
#include "views/clock/InputTexts.hpp"
#include "views/clock/ReadTexts.hpp"
#include "views/common/ClockTexts.hpp"
#include "views/common/DeviceChoices.hpp"
#include "views/common/LevelTexts.hpp"
#include "views/common/NumberText.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {
namespace {

using testkit::TabTexts;

// The other fields keep the defaults of EngineSnapshot, so a case differs from its neighbours only
// in what it names.
EngineSnapshot snapshotIn(LockState state, bool reverse = false) {
    EngineSnapshot snapshot;
    snapshot.state = state;
    snapshot.reverse = reverse;
    return snapshot;
}

TEST_F(TabTexts, ClockTextHasASemicolonOnlyAtDropFrameAndDashesWithoutCode) {
    const Timecode tc{1, 2, 3, 4};
    // A missing time code gives dashes with colons even at the drop-frame rate: the semicolon
    // needs both a time code and fps2997df. With no rate the separator falls back to the colon.
    EXPECT_EQ(ClockTexts::clockText(std::nullopt, std::nullopt), QStringLiteral("--:--:--:--"));
    EXPECT_EQ(ClockTexts::clockText(std::nullopt, FrameRate::fps2997df), QStringLiteral("--:--:--:--"));
    EXPECT_EQ(ClockTexts::clockText(tc, FrameRate::fps2997df), QStringLiteral("01:02:03;04"));
    EXPECT_EQ(ClockTexts::clockText(tc, FrameRate::fps2997), QStringLiteral("01:02:03:04"));
    EXPECT_EQ(ClockTexts::clockText(tc, std::nullopt), QStringLiteral("01:02:03:04"));
}

TEST_F(TabTexts, ClockLookAndColourFollowStateThenArmingAndCodeSeen) {
    struct Case {
        LockState state;
        bool armed;
        bool seen;
        ClockLook look;
        QColor color;
        QColor background;
    };
    const QColor darkRed = hexColor(0x2E0F0D);
    const QColor darkAmber = hexColor(0x2A2208);
    // Flywheel keeps its look whether or not armed and seen are set. The same noSignal state is
    // lost when armed with code seen, but idle when not armed. The noCode row is armed and still
    // idle, as no code has been seen.
    const std::vector<Case> cases{
        {LockState::running, true, true, ClockLook::running, Palette::text, Palette::panel},
        {LockState::flywheel, false, false, ClockLook::flywheel, Palette::amber, darkAmber},
        {LockState::flywheel, true, true, ClockLook::flywheel, Palette::amber, darkAmber},
        {LockState::noSignal, true, true, ClockLook::lost, Palette::red, darkRed},
        {LockState::locking, true, true, ClockLook::lost, Palette::red, darkRed},
        {LockState::noCode, true, false, ClockLook::idle, Palette::grey, Palette::panel},
        {LockState::noSignal, false, true, ClockLook::idle, Palette::grey, Palette::panel},
    };
    for (const Case& c : cases) {
        // The colours below are asked for with the look returned here, not with the expected one,
        // so each row checks the whole chain from state to look to colours.
        const ClockLook look = ClockTexts::look(snapshotIn(c.state), c.armed, c.seen);
        EXPECT_EQ(look, c.look) << static_cast<int>(c.state) << c.armed << c.seen;
        EXPECT_EQ(ClockTexts::clockColor(look), c.color);
        EXPECT_EQ(clockBackground(look), c.background);
    }
}

// Without a choice the line says so, and a chosen input that is away is named (it may come back
// with its server), whatever the engine still reports; then the lock state.
TEST_F(TabTexts, SignalLineSaysSelectInputOrNamesTheMissingInputWhateverTheEngineReportsThenTheLockState) {
    struct Case {
        std::optional<std::string> chosen;
        bool listed;
        EngineSnapshot snapshot;
        StatusPair english;
        QString estonian;
    };
    const std::string card = "MOTU 828";
    const std::vector<Case> cases{
        {std::nullopt, false, snapshotIn(LockState::running), {QStringLiteral("Select input"), Palette::grey}, QStringLiteral("Vali sisend")},
        {card, false, snapshotIn(LockState::running), {QString::fromUtf8("“MOTU 828” is not connected"), Palette::amber},
         QString::fromUtf8("„MOTU 828“ pole ühendatud")},
        {card, true, snapshotIn(LockState::noSignal), {QStringLiteral("No signal"), Palette::grey}, QStringLiteral("Signaali pole")},
        {card, true, snapshotIn(LockState::noCode), {QStringLiteral("Audio present, no LTC"), Palette::amber}, QStringLiteral("Heli on, LTC-d ei loe")},
        {card, true, snapshotIn(LockState::locking), {QStringLiteral("Locking"), Palette::amber}, QStringLiteral("Lukustan")},
        {card, true, snapshotIn(LockState::running), {QStringLiteral("Running"), Palette::green}, QStringLiteral("Jookseb")},
        {card, true, snapshotIn(LockState::running, true), {QStringLiteral("Running in reverse"), Palette::green}, QStringLiteral("Jookseb tagurpidi")},
        {card, true, snapshotIn(LockState::flywheel), {QStringLiteral("LTC lost, flywheel"), Palette::amber}, QStringLiteral("LTC katkes, flywheel")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClockTexts::signalState(c.chosen, c.listed, c.snapshot), c.english) << c.english.text.toStdString();
    }
    // The same cases run again in Estonian. The texts are chosen at each call, so the switch takes
    // effect at once, while the literals in the table stay as they are. Only the text is compared,
    // as the first pass has checked the colours.
    estonian();
    for (const Case& c : cases) EXPECT_EQ(ClockTexts::signalState(c.chosen, c.listed, c.snapshot).text, c.estonian);
}

TEST_F(TabTexts, RateTextUsesTheLanguagesDecimalSeparator) {
    // These are narrow strings, so the en dash has to be decoded with fromUtf8 before it is
    // compared. A missing rate puts the dash in place of the number and keeps the unit.
    const std::vector<std::pair<std::optional<FrameRate>, const char*>> english{
        {std::nullopt, "\u2013 fps"},       {FrameRate::fps23976, "23.976 fps"}, {FrameRate::fps24, "24 fps"},
        {FrameRate::fps2997, "29.97 fps"}, {FrameRate::fps2997df, "29.97 DF fps"}, {FrameRate::fps30, "30 fps"}};
    for (const auto& [rate, text] : english) EXPECT_EQ(NumberText::frameRate(rate), QString::fromUtf8(text));
    estonian();
    EXPECT_EQ(NumberText::frameRate(FrameRate::fps2997df), QStringLiteral("29,97 DF fps"));
    EXPECT_EQ(NumberText::frameRate(FrameRate::fps23976), QStringLiteral("23,976 fps"));
    EXPECT_EQ(NumberText::frameRate(FrameRate::fps25), QStringLiteral("25 fps"));
}

// A chosen input that is away is still the engineer's choice: no hint to choose one.
TEST_F(TabTexts, FirstRunHintOnlyWithoutAChosenInputAndWithoutRows) {
    // The first argument says that an input is chosen, the second that there are no rows. The four
    // calls cover the whole truth table, and only false with true gives a hint.
    EXPECT_FALSE(ClockTexts::firstRunHint(true, true));
    EXPECT_FALSE(ClockTexts::firstRunHint(false, false));
    EXPECT_FALSE(ClockTexts::firstRunHint(true, false));
    const std::optional<QString> hint = ClockTexts::firstRunHint(false, true);
    // Has to stop the test on failure, since the next lines dereference the optional.
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->startsWith(QStringLiteral("Start here: 1. Choose the input below.  2. Scenes:")));
    EXPECT_TRUE(hint->endsWith(QStringLiteral("4. Press Armed. See LV1 setup on the Scenes tab.")));
    estonian();
    EXPECT_TRUE(ClockTexts::firstRunHint(false, true)->startsWith(QStringLiteral("Alusta siit: 1. Vali allpool sisend.  2. ")));
}

TEST_F(TabTexts, LevelVerdictBoundariesBelongAsTheTableSays) {
    struct Case {
        bool hasInput;
        double db;
        StatusPair verdict;
        QString number;
    };
    const StatusPair none{QStringLiteral("No signal"), Palette::grey};
    const StatusPair quiet{QStringLiteral("Too quiet"), Palette::amber};
    const StatusPair ok{QStringLiteral("OK"), Palette::green};
    const StatusPair hot{QStringLiteral("Too hot"), Palette::amber};
    const StatusPair clipping{QStringLiteral("Clipping, reduce level"), Palette::red};
    // The rows sit on and just beside each limit. No signal reaches up to and including −60, OK
    // runs from −30 to −6 with both ends included, and clipping starts at −1 itself. The verdict
    // uses the unrounded level: −1.01 and −1 both print as −1.0, yet the first is too hot and the
    // second clips. Without an input the verdict is no signal whatever the level, but the number
    // is still formatted. Numbers carry a real minus sign, while the infinity text starts with an
    // en dash.
    const std::vector<Case> cases{
        {false, -18, none, QStringLiteral("−18.0")},    {true, -120, none, QStringLiteral("–∞")},
        {true, -60, none, QStringLiteral("–∞")},        {true, -59.9, quiet, QStringLiteral("−59.9")},
        {true, -30.1, quiet, QStringLiteral("−30.1")},  {true, -30, ok, QStringLiteral("−30.0")},
        {true, -18, ok, QStringLiteral("−18.0")},       {true, -6, ok, QStringLiteral("−6.0")},
        {true, -5.9, hot, QStringLiteral("−5.9")},      {true, -1.01, hot, QStringLiteral("−1.0")},
        {true, -1, clipping, QStringLiteral("−1.0")},   {true, 0, clipping, QStringLiteral("0.0")},
        {true, 2.5, clipping, QStringLiteral("2.5")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTexts::levelStatus(c.hasInput, c.db), c.verdict) << c.db;
        EXPECT_EQ(LevelTexts::levelNumber(c.db), c.number) << c.db;
    }
    estonian();
    EXPECT_EQ(LevelTexts::levelNumber(-18), QStringLiteral("−18,0"));
    EXPECT_EQ(LevelTexts::levelStatus(true, -18).text, QStringLiteral("Korras"));
    EXPECT_EQ(LevelTexts::levelStatus(true, -1).text, QStringLiteral("Moondub, vähenda taset"));
    EXPECT_EQ(LevelTexts::levelStatus(true, -40).text, QStringLiteral("Liiga vaikne"));
    EXPECT_EQ(LevelTexts::levelStatus(true, -3).text, QStringLiteral("Liiga kuum"));
}

TEST_F(TabTexts, MeterScaleIsLinearInDecibelsAndLabelsCarryTheMinusSign) {
    // The scale runs from −60 to 0 dB, so the fraction is (db + 60) / 60, held within 0 and 1. For
    // −18 that is 42 / 60 = 0.7. For −120 the formula would give −1 and for 6 it would give 1.1,
    // which end up as 0 and 1.
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(-120), 0);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(-60), 0);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(-30), 0.5);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(-18), 0.7);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(-6), 0.9);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(0), 1);
    EXPECT_DOUBLE_EQ(LevelTexts::fraction(6), 1);
    std::vector<QString> labels;
    // Going through the marks themselves pins their values and order together with the label
    // format, so adding or moving a mark has to be matched here.
    for (double mark : LevelTexts::marks) labels.push_back(LevelTexts::scaleLabel(mark));
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("−60"), QStringLiteral("−30"), QStringLiteral("−18"),
                                            QStringLiteral("−6"), QStringLiteral("0")}));
}

TEST_F(TabTexts, ReadQualityColourThresholdsAndRoundedPercentage) {
    struct Case {
        std::optional<double> quality;
        QColor color;
        QString text;
    };
    // Both limits include their own value: 0.99 is still green and 0.9 still amber. The colour
    // comes from the unrounded quality, so the same text can appear in two colours: 0.989 rounds
    // to 99 % but is amber, and 0.899 rounds to 90 % but is red.
    const std::vector<Case> cases{
        {std::nullopt, Palette::grey, QStringLiteral("–")}, {1.0, Palette::green, QStringLiteral("100 %")},
        {0.99, Palette::green, QStringLiteral("99 %")},      {0.989, Palette::amber, QStringLiteral("99 %")},
        {0.9, Palette::amber, QStringLiteral("90 %")},       {0.899, Palette::red, QStringLiteral("90 %")},
        {0.0, Palette::red, QStringLiteral("0 %")},
    };
    for (const Case& c : cases) {
        // A missing quality shows as -1 in a failure message, which no real row uses.
        EXPECT_EQ(ReadTexts::qualityColor(c.quality), c.color) << c.quality.value_or(-1);
        EXPECT_EQ(ReadTexts::qualityText(c.quality), c.text) << c.quality.value_or(-1);
    }
}

TEST_F(TabTexts, CountsComeInOrderWithTheirExplanations) {
    EngineSnapshot snapshot;
    // Four different values, so that two counters swapped in the result would be noticed.
    snapshot.goodFrames = 1500;
    snapshot.badFrames = 3;
    snapshot.jumps = 2;
    snapshot.dropouts = 1;
    const std::vector<ReadTexts::Count> counts = ReadTexts::counts(snapshot);
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0], (ReadTexts::Count{QStringLiteral("Good"), 1500, QStringLiteral("Frames read correctly.")}));
    EXPECT_EQ(counts[1].label, QStringLiteral("Bad"));
    EXPECT_EQ(counts[1].value, 3);
    EXPECT_EQ(counts[2].tooltip, QStringLiteral("The time jumped to another place, for example when moving to another song."));
    EXPECT_EQ(counts[3], (ReadTexts::Count{QStringLiteral("Dropouts"), 1, QStringLiteral("Time code stopped arriving for a moment.")}));
    estonian();
    std::vector<QString> labels;
    for (const ReadTexts::Count& count : ReadTexts::counts(snapshot)) labels.push_back(count.label);
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("Korras"), QStringLiteral("Vigased"), QStringLiteral("Hüpped"),
                                            QStringLiteral("Katkestused")}));
}

TEST_F(TabTexts, InterfaceEntriesOfferNoneOnlyWhenNothingIsChosenAndKeepAMissingChoice) {
    const AudioDeviceInfo card{.uid = "card", .name = "Card", .objectID = 7, .channels = {"In 1", "In 2"}, .sampleRate = 48000};
    const std::vector<AudioDeviceInfo> devices{AudioDeviceInfo::testSignal(), card};
    using Entry = ChoiceBox::Entry;
    const Entry test{QStringLiteral("Test signal (internal, 25 fps)"), QStringLiteral("__tallowbrook_test__")};
    const Entry cardEntry{QStringLiteral("Card"), QStringLiteral("card")};
    // The list starts with an extra entry only when the choice is not among the devices. With no
    // choice it is a prompt with an invalid QVariant as its value. A chosen device that is away
    // gets an entry that still holds its uid, "gone", so the selection has something to match and
    // the choice is kept. A listed choice adds nothing.
    EXPECT_EQ(DeviceChoices::interfaces(devices, std::nullopt),
              (std::vector<Entry>{{QStringLiteral("Select interface"), QVariant()}, test, cardEntry}));
    EXPECT_EQ(DeviceChoices::interfaces(devices, std::string("card")), (std::vector<Entry>{test, cardEntry}));
    EXPECT_EQ(DeviceChoices::interfaces(devices, std::string("gone")),
              (std::vector<Entry>{{QStringLiteral("Not connected"), QStringLiteral("gone")}, test, cardEntry}));
    // The value of a channel entry is its index from zero, so "In 1" stands for 0. Without a
    // device there is still one entry, a dash with the value 0, so the list is not empty.
    EXPECT_EQ(DeviceChoices::channels(card), (std::vector<Entry>{{QStringLiteral("In 1"), 0}, {QStringLiteral("In 2"), 1}}));
    EXPECT_EQ(DeviceChoices::channels(std::nullopt), (std::vector<Entry>{{QStringLiteral("–"), 0}}));
    estonian();
    EXPECT_EQ(DeviceChoices::interfaces({}, std::nullopt).front().text, QStringLiteral("Vali helikaart"));
    EXPECT_EQ(DeviceChoices::interfaces({}, std::string("gone")).front().text, QStringLiteral("Pole ühendatud"));
}

TEST_F(TabTexts, FlywheelEntriesAndSampleRate) {
    std::vector<QString> texts;
    std::vector<int> values;
    for (const ChoiceBox::Entry& entry : InputTexts::flywheelEntries()) {
        texts.push_back(entry.text);
        values.push_back(entry.value.toInt());
    }
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Off"), QStringLiteral("10 frames"), QStringLiteral("25 frames"),
                                           QStringLiteral("50 frames"), QStringLiteral("100 frames")}));
    EXPECT_EQ(values, (std::vector<int>{0, 10, 25, 50, 100}));
    // Hertz are shown as kilohertz with one decimal, 44100 as 44.1, and a zero rate gives a dash
    // instead of "0.0 kHz".
    EXPECT_EQ(InputTexts::sampleRate(48000), QStringLiteral("48.0 kHz"));
    EXPECT_EQ(InputTexts::sampleRate(44100), QStringLiteral("44.1 kHz"));
    EXPECT_EQ(InputTexts::sampleRate(0), QStringLiteral("–"));
    estonian();
    EXPECT_EQ(InputTexts::sampleRate(48000), QStringLiteral("48,0 kHz"));
    EXPECT_EQ(InputTexts::flywheelEntries().front().text, QStringLiteral("Väljas"));
    EXPECT_EQ(InputTexts::flywheelEntries().back().text, QStringLiteral("100 kaadrit"));
}

}  // namespace
}  // namespace tickwell
