/*
 * Checks which warning text and colour the window shows for a given state of the audio input, in
 * English and Estonian. The functions under test take plain values and return an optional warning,
 * so no widget or audio device is needed. The one shared state is the language flag, which the
 * fixture sets to English before and after a test. The cases are tables: a row holds the
 * conditions and the warning expected for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/window/WarningTexts.hpp"

namespace tickwell {
namespace {

using WarningTexts::Warning;

// Builds the conditions from the four values most tests vary. The server is left at its default,
// and a test that needs one sets it on the result.
WarningTexts::InputConditions conditions(bool micDenied, std::optional<std::string> inputError, bool deviceMissing,
                                         bool audioStalled) {
    return {.micDenied = micDenied, .inputError = std::move(inputError), .deviceMissing = deviceMissing, .audioStalled = audioStalled};
}

// The device list as the program would hold it: the built-in test signal first, then one ordinary
// card with the uid "card". A uid such as "gone" is therefore a chosen device that is not listed.
std::vector<AudioDeviceInfo> devices() {
    AudioDeviceInfo card{.uid = "card", .name = "Card", .objectID = 7, .channels = {"1", "2"}, .sampleRate = 48000};
    return {AudioDeviceInfo::testSignal(), card};
}

// The language flag is shared by the whole process. It is set on the way in because an earlier
// test may have left Estonian on, and on the way out so that a failed Estonian test does not
// change the texts of the next one.
struct WarningTextsByCondition : ::testing::Test {
    WarningTextsByCondition() { LanguageFlag::shared().switchTo(false, false); }
    ~WarningTextsByCondition() override { LanguageFlag::shared().switchTo(false, false); }
};

TEST_F(WarningTextsByCondition, TestSignalBarFollowsTheChosenInputTheScreenshotSwitchAndArming) {
    // The two warnings share their text and differ in colour alone: amber while nothing is armed,
    // red once it is.
    const Warning amber{QStringLiteral("Test signal active: this clock is not real time code."), Palette::amber};
    const Warning red{amber.text, Palette::red};
    struct Case {
        std::optional<std::string> uid;
        bool armed;
        bool screenshot;
        std::optional<Warning> expected;
    };
    const std::vector<Case> cases{
        {AudioDeviceInfo::testSignalUID, false, false, amber},
        {AudioDeviceInfo::testSignalUID, true, false, red},
        {AudioDeviceInfo::testSignalUID, false, true, std::nullopt},  // TB_SCREENSHOT, even empty
        {"card", false, false, std::nullopt},
        {std::nullopt, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // No chosen device and another chosen device both give no warning; the stream after the
        // check names the failing row.
        EXPECT_EQ(WarningTexts::testSignal(devices(), c.uid, c.armed, c.screenshot), c.expected)
            << c.uid.value_or("none") << " armed " << c.armed << " screenshot " << c.screenshot;
    }
    // The test signal's uid alone is not enough: it must be the listed device.
    EXPECT_EQ(WarningTexts::testSignal({}, std::string(AudioDeviceInfo::testSignalUID), false, false), std::nullopt);
}

TEST_F(WarningTextsByCondition, InputWarningIsTheFirstConditionThatApplies) {
    const Warning permission{QStringLiteral("No audio input permission, the input is silent."), Palette::red};
    const Warning error{QStringLiteral("Channel 3 is missing on this interface."), Palette::red};
    const Warning missing{QStringLiteral("The selected audio interface is not connected. Waiting for it to return."),
                          Palette::amber};
    const Warning stalled{QStringLiteral("The audio interface is not sending audio. Check its connection and clock."),
                          Palette::red};
    // The same words as in the expected error above, because an input error is passed on as the
    // warning's text without rewording.
    const std::string errorText = "Channel 3 is missing on this interface.";
    struct Case {
        WarningTexts::InputConditions conditions;
        std::optional<Warning> expected;
    };
    // From the second row on, a row drops the strongest condition of the row before it. That fixes
    // the order: permission, then input error, then missing device, then stalled audio. With all
    // four set, for example, only the permission warning comes out.
    const std::vector<Case> cases{
        {conditions(false, std::nullopt, false, false), std::nullopt},
        {conditions(true, errorText, true, true), permission},
        {conditions(false, errorText, true, true), error},
        {conditions(false, std::nullopt, true, true), missing},
        {conditions(false, std::nullopt, false, true), stalled},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(WarningTexts::input(cases[i].conditions), cases[i].expected) << "case " << i;
    }
}

// A missing interface says why when the cause is the server; nothing else names it.
TEST_F(WarningTextsByCondition, AMissingInterfaceNamesAServerThatIsMissingAndWhatToDo) {
    using Server = AudioSystem::Server;
    const QString missing = QStringLiteral("The selected audio interface is not connected. Waiting for it to return.");
    struct Case {
        Server server;
        QString english;
        QString estonian;
    };
    // An unknown and a running server add nothing to the plain text. The other two append a
    // sentence with its cause and remedy, so their expected text starts with the plain one.
    const std::vector<Case> cases{
        {Server::unknown, missing, QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb.")},
        {Server::running, missing, QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb.")},
        {Server::missing, missing + QStringLiteral(" No JACK server is running: start jackd or QjackCtl."),
         QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb. Ükski JACK-server ei tööta: käivita jackd või "
                           "QjackCtl.")},
        {Server::pipeWireWithoutJack,
         missing + QStringLiteral(" PipeWire runs without its JACK layer: install pipewire-jack and start the program through pw-jack."),
         QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb. PipeWire töötab ilma JACK-kihita: paigalda "
                           "pipewire-jack ja käivita programm pw-jack'iga.")},
    };
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        for (const Case& c : cases) {
            // Only the missing device is set here; a permission or input error would come first
            // and hide the text that depends on the server.
            WarningTexts::InputConditions gone = conditions(false, std::nullopt, true, false);
            gone.server = c.server;
            EXPECT_EQ(WarningTexts::input(gone), (Warning{estonian ? c.estonian : c.english, Palette::amber}));
            // An input error or a stalled interface is not the server's doing.
            WarningTexts::InputConditions stalled = conditions(false, std::nullopt, false, true);
            stalled.server = c.server;
            // Dereferenced without a check, so this relies on a stalled interface giving a warning
            // whatever the server is. Red also tells it from the amber of a missing device.
            EXPECT_EQ(WarningTexts::input(stalled)->color, Palette::red);
            EXPECT_FALSE(WarningTexts::input(stalled)->text.contains(QStringLiteral("JACK")));
        }
    }
}

TEST_F(WarningTextsByCondition, SpeaksEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    // The fixture starts in English, so the switch must come before the texts are asked for: they
    // are built in the language set at the time of the call.
    EXPECT_EQ(WarningTexts::testSignal(devices(), std::string(AudioDeviceInfo::testSignalUID), false, false)->text,
              QString::fromUtf8("Testsignaal on sees: see kell ei ole päris timecode."));
    EXPECT_EQ(WarningTexts::input(conditions(true, std::nullopt, false, false))->text,
              QString::fromUtf8("Helisisendi luba puudub, sisendist tuleb vaikus."));
    EXPECT_EQ(WarningTexts::input(conditions(false, std::nullopt, true, false))->text,
              QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb."));
    EXPECT_EQ(WarningTexts::input(conditions(false, std::nullopt, false, true))->text,
              QString::fromUtf8("Helikaart ei saada heli. Kontrolli selle ühendust ja kella."));
    // An error text is shown as it was built.
    EXPECT_EQ(WarningTexts::input(conditions(false, "Device gone", false, false))->text, QStringLiteral("Device gone"));
}

TEST_F(WarningTextsByCondition, DeviceIsMissingOnlyWhenChosenAndNotListed) {
    // With no device chosen there is nothing to miss, so an empty choice is not reported as a
    // missing device.
    EXPECT_FALSE(WarningTexts::deviceMissing(devices(), std::nullopt));
    EXPECT_FALSE(WarningTexts::deviceMissing(devices(), std::string("card")));
    EXPECT_TRUE(WarningTexts::deviceMissing(devices(), std::string("gone")));
}

}  // namespace
}  // namespace tickwell
