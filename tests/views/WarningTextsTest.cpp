#include <gtest/gtest.h>

#include <vector>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/window/WarningTexts.hpp"

namespace tickwell {
namespace {

using WarningTexts::Warning;

WarningTexts::InputConditions conditions(bool micDenied, std::optional<std::string> inputError, bool deviceMissing,
                                         bool audioStalled) {
    return {.micDenied = micDenied, .inputError = std::move(inputError), .deviceMissing = deviceMissing, .audioStalled = audioStalled};
}

std::vector<AudioDeviceInfo> devices() {
    AudioDeviceInfo card{.uid = "card", .name = "Card", .objectID = 7, .channels = {"1", "2"}, .sampleRate = 48000};
    return {AudioDeviceInfo::testSignal(), card};
}

struct WarningTextsByCondition : ::testing::Test {
    WarningTextsByCondition() { LanguageFlag::shared().switchTo(false, false); }
    ~WarningTextsByCondition() override { LanguageFlag::shared().switchTo(false, false); }
};

TEST_F(WarningTextsByCondition, TestSignalBarFollowsTheChosenInputTheScreenshotSwitchAndArming) {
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
    const std::string errorText = "Channel 3 is missing on this interface.";
    struct Case {
        WarningTexts::InputConditions conditions;
        std::optional<Warning> expected;
    };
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

TEST_F(WarningTextsByCondition, SpeaksEstonian) {
    LanguageFlag::shared().switchTo(true, false);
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
    EXPECT_FALSE(WarningTexts::deviceMissing(devices(), std::nullopt));
    EXPECT_FALSE(WarningTexts::deviceMissing(devices(), std::string("card")));
    EXPECT_TRUE(WarningTexts::deviceMissing(devices(), std::string("gone")));
}

}  // namespace
}  // namespace tickwell
