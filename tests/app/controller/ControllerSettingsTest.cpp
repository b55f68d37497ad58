/*
 * Checks how the controller's settings travel between the stored user defaults and its state, in
 * both directions. On the way in, rows of stored values are put into the fixture's store, a
 * controller is started with and without demonstration mode, and the resulting fields are compared
 * as text. On the way out, setters are called on a running controller and the result is read
 * through reopened(), so the checks look at what was saved and not at the controller's own state.
 * The order matters throughout: the store has to be filled before started(), and keys left by an
 * earlier start have to be removed before the next one. The language is a flag shared by the whole
 * process, so tests that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <limits>

#include "ControllerFixture.hpp"
#include "ControllerValueText.hpp"

namespace tickwell {
namespace {

using testkit::valueText;
using Value = UserDefaults::Value;
using Read = std::function<std::string(const Controller&)>;

// What start-up makes of one stored value: the field outside and inside demonstration mode.
struct StoredSetting {
    // May occur in several rows; the start-up test puts rows with the same key into different
    // rounds.
    const char* key;
    std::optional<Value> stored;  // none: the key is missing
    // Turns the field into text, so that integers, reals, switches and optional values fit in one
    // table.
    Read field;
    // The text after a normal start; "none" stands for an optional field without a value.
    std::string expected;
    // The text after a start in demonstration mode with the same value stored, so a row where both
    // texts follow the stored value shows a key that this mode reads as well.
    std::string demo;
};

// These readers have to stay above storedSettings. The table copies them while the file's globals
// are initialized, which happens in order of definition, so a reader defined further down would be
// copied before it was constructed.
const Read deviceUID = [](const Controller& c) { return valueText(c.inputState().deviceUID); };
const Read channel = [](const Controller& c) { return valueText(c.inputState().channel); };
const Read flywheel = [](const Controller& c) { return valueText(c.inputState().flywheel); };
const Read mtcDestination = [](const Controller& c) { return valueText(c.inputState().mtcDestination); };
const Read sceneDestination = [](const Controller& c) { return valueText(c.scenes().sceneRecallState().sceneDestination); };
const Read sceneChannel = [](const Controller& c) { return valueText(c.scenes().sceneRecallState().sceneChannel); };
const Read outputRate = [](const Controller& c) { return valueText(c.outputState().outputRate); };
// Fields that are plain strings are returned as they are, so an empty one shows as empty text and
// not as "none".
const Read offsetText = [](const Controller& c) { return c.outputState().offsetText; };
const Read offsetNegative = [](const Controller& c) { return valueText(c.outputState().offsetNegative); };
const Read ltcDevice = [](const Controller& c) { return valueText(c.outputState().ltcDevice); };
const Read ltcChannel = [](const Controller& c) { return valueText(c.outputState().ltcChannel); };
const Read ltcLevel = [](const Controller& c) { return valueText(c.outputState().ltcLevel); };
const Read artIP = [](const Controller& c) { return c.outputState().artIP; };
const Read oscIP = [](const Controller& c) { return c.outputState().oscIP; };
const Read oscPort = [](const Controller& c) { return c.outputState().oscPort; };
const Read oscAddress = [](const Controller& c) { return c.outputState().oscAddress; };
const Read confirmRowDelete = [](const Controller& c) { return valueText(c.preferenceState().confirmRowDelete); };
const Read inputDevice = [](const Controller& c) { return c.levelsState().inputDeviceUID; };
const Read inputFirstChannel = [](const Controller& c) { return valueText(c.levelsState().inputFirstChannel); };
const Read followLV1Order = [](const Controller& c) { return valueText(c.scenes().consoleState().followLV1Order); };
const Read showSessionID = [](const Controller& c) { return valueText(c.scenes().consoleState().showSessionID); };
const Read lv1Interface = [](const Controller& c) { return valueText(c.scenes().consoleState().lv1Interface); };
const Read lv1ConsoleID = [](const Controller& c) { return valueText(c.scenes().consoleState().lv1ConsoleID); };
// Joins the entries into one text: a single entry aa:bb with the name FOH gives "aa:bb=FOH;", and
// no entries give an empty text.
const Read nicknames = [](const Controller& c) {
    std::string text;
    for (const auto& [key, name] : c.scenes().consoleState().lv1Nicknames) text += key + "=" + name + ";";
    return text;
};
const Read pauseGroup = [](const Controller& c) { return valueText(c.faderAutomation().faderPauseGroup()); };
const Read fillFirst = [](const Controller& c) { return c.scenes().fillTimeTexts().first; };
const Read fillStep = [](const Controller& c) { return c.scenes().fillTimeTexts().step; };
const Read sessionName = [](const Controller& c) { return valueText(c.showState().sessionName); };

// The rows pin which kinds of value each key accepts; a value that does not fit gives the default,
// not an error. The channel refuses the real 3.0, while the flywheel takes 12.0 as 12 but falls
// back to 25 for 12.5. A destination of 1 << 40 is beyond 32 bits and reads as none, whereas the
// lowest 32-bit number is kept. The LTC level takes integers and reals but not the text "-6". A
// rate has to be spelled with the decimal comma, so "29.97" is none. A first input channel below 1
// becomes 1.
const StoredSetting storedSettings[] = {
    {"deviceUID", std::nullopt, deviceUID, "none", "__tallowbrook_test__"},
    {"deviceUID", std::string("system"), deviceUID, "system", "__tallowbrook_test__"},
    {"channel", std::nullopt, channel, "0", "0"},
    {"channel", std::int64_t{3}, channel, "3", "0"},
    {"channel", 3.0, channel, "0", "0"},  // a real is no integer
    {"flywheel", std::nullopt, flywheel, "25", "25"},
    {"flywheel", std::int64_t{0}, flywheel, "0", "25"},
    {"flywheel", 12.0, flywheel, "12", "25"},
    {"flywheel", 12.5, flywheel, "25", "25"},
    {"flywheel", std::string("8"), flywheel, "25", "25"},
    {"mtcDestination", std::nullopt, mtcDestination, "none", "0"},
    {"mtcDestination", std::int64_t{-5}, mtcDestination, "-5", "0"},
    {"mtcDestination", 7.0, mtcDestination, "7", "0"},
    {"mtcDestination", std::int64_t{1} << 40, mtcDestination, "none", "0"},
    {"sceneDestination", std::nullopt, sceneDestination, "none", "0"},
    {"sceneDestination", std::int64_t{std::numeric_limits<std::int32_t>::min()}, sceneDestination, "-2147483648", "0"},
    {"sceneChannel", std::int64_t{2}, sceneChannel, "2", "0"},
    {"outputRate", std::nullopt, outputRate, "none", "none"},
    {"outputRate", std::string("29,97 DF"), outputRate, "29,97 DF", "none"},
    {"outputRate", std::string("23,976"), outputRate, "23,976", "none"},
    {"outputRate", std::string("29.97"), outputRate, "none", "none"},
    {"offsetText", std::nullopt, offsetText, "00:00:00:00", "00:00:00:00"},
    {"offsetText", std::string("01:00:00:00"), offsetText, "01:00:00:00", "00:00:00:00"},
    {"offsetNegative", true, offsetNegative, "true", "false"},
    {"offsetNegative", std::nullopt, offsetNegative, "false", "false"},
    {"ltcDevice", std::string("system"), ltcDevice, "system", "none"},
    {"ltcChannel", std::int64_t{1}, ltcChannel, "1", "0"},
    {"ltcLevel", std::nullopt, ltcLevel, "-18", "-18"},
    {"ltcLevel", std::int64_t{-12}, ltcLevel, "-12", "-18"},
    {"ltcLevel", -6.5, ltcLevel, "-6.5", "-18"},
    {"ltcLevel", std::string("-6"), ltcLevel, "-18", "-18"},
    {"artIP", std::nullopt, artIP, "", "127.0.0.1"},
    {"artIP", std::string("10.0.0.2"), artIP, "10.0.0.2", "127.0.0.1"},
    {"oscIP", std::string("10.0.0.3"), oscIP, "10.0.0.3", "127.0.0.1"},
    {"oscPort", std::nullopt, oscPort, "53000", "53000"},
    {"oscPort", std::string("9000"), oscPort, "9000", "53000"},
    {"oscAddress", std::nullopt, oscAddress, "/tallowbrook/timecode", "/tallowbrook/timecode"},
    {"oscAddress", std::string("/tc"), oscAddress, "/tc", "/tallowbrook/timecode"},
    // Read when the Controller is made, so in every mode.
    {"confirmRowDelete", std::nullopt, confirmRowDelete, "true", "true"},
    {"confirmRowDelete", false, confirmRowDelete, "false", "false"},
    {"confirmRowDelete", std::string("no"), confirmRowDelete, "true", "true"},
    {"inputWaveDevice", std::nullopt, inputDevice, "", ""},
    {"inputWaveDevice", std::string("capture"), inputDevice, "capture", "capture"},
    {"inputWaveFirstCh", std::nullopt, inputFirstChannel, "1", "1"},
    {"inputWaveFirstCh", std::int64_t{0}, inputFirstChannel, "1", "1"},
    {"inputWaveFirstCh", std::int64_t{-3}, inputFirstChannel, "1", "1"},
    {"inputWaveFirstCh", std::int64_t{4}, inputFirstChannel, "4", "4"},
    {"faderPauseGroup", std::nullopt, pauseGroup, "0", "0"},
    {"faderPauseGroup", std::int64_t{3}, pauseGroup, "3", "3"},
    {"fillFirst", std::nullopt, fillFirst, "01:00:02:00", "01:00:02:00"},
    {"fillFirst", std::string("02:00:00:00"), fillFirst, "02:00:00:00", "02:00:00:00"},
    {"fillStep", std::nullopt, fillStep, "15:00", "15:00"},
    // The console and the show's session.
    {"followLV1Order", true, followLV1Order, "true", "false"},
    {"showSessionID", std::string("S-1"), showSessionID, "S-1", "none"},
    {"lv1Interface", std::string("eth0"), lv1Interface, "eth0", "none"},
    {"lv1ConsoleID", std::string("C-7"), lv1ConsoleID, "C-7", "none"},
    {"lv1Nicknames", UserDefaults::Dictionary{{"aa:bb", "FOH"}}, nicknames, "aa:bb=FOH;", ""},
    {"lv1Nicknames", std::string("FOH"), nicknames, "", ""},
    // Read only together with scene names that decode.
    {"sessionName", std::string("Gala"), sessionName, "none", "none"},
};

class ControllerSettings : public testkit::ControllerFixture {};

// A failure names the key, whether a value was stored, and the mode, since all rows share one
// expectation.
TEST_F(ControllerSettings, StartUpReadsEachKeyByItsKindWithItsDefaultAndDemonstrationRule) {
    // Rounds in which each key has at most one row, so that one start-up checks many keys.
    std::vector<std::vector<const StoredSetting*>> rounds;
    // Rows placed so far for each key. The key is held as a string, so equal names count together
    // whatever their pointers.
    std::map<std::string, std::size_t> seen;
    for (const StoredSetting& row : storedSettings) {
        // The count before this row is its round: the first deviceUID row goes to round 0 and the
        // second to round 1. The flywheel has the most rows, five, which makes five rounds and ten
        // start-ups in all.
        const std::size_t round = seen[row.key]++;
        // A key reaches round n only after it had a row in round n - 1, so the list never has to
        // grow by more than one round at a time.
        if (rounds.size() <= round) rounds.resize(round + 1);
        rounds[round].push_back(&row);
    }
    for (const auto& round : rounds) {
        for (const bool demo : {false, true}) {
            // Clears the keys of the whole table, not just those of this round. Otherwise a value
            // from the round before, or one saved by the previous controller, would be read where
            // a row expects its key to be missing.
            for (const StoredSetting& row : storedSettings) store.remove(row.key);
            for (const StoredSetting* row : round) {
                // A row without a stored value writes nothing and relies on the removal above.
                if (row->stored) store.set(row->key, *row->stored);
            }
            // Starts only after the store is filled, because the values under test are those read
            // during start-up.
            const Controller& controller = started(demo);
            for (const StoredSetting* row : round) {
                EXPECT_EQ(row->field(controller), demo ? row->demo : row->expected)
                    << row->key << " = " << (row->stored ? "stored value" : "missing") << (demo ? " (demonstration)" : "");
            }
        }
    }
}

// Nothing is put into the store first, so these are the values a start makes without any saved
// settings.
TEST_F(ControllerSettings, AFreshUserStartsWithEverySwitchOff) {
    const Controller& c = started();
    // Stops the test here when the list is empty, since front() on an empty list is undefined.
    ASSERT_FALSE(c.inputState().devices.empty());
    EXPECT_EQ(c.inputState().devices.front().uid, AudioDeviceInfo::testSignalUID);
    EXPECT_FALSE(c.inputState().mtcEnabled);
    EXPECT_FALSE(c.outputState().ltcEnabled);
    EXPECT_FALSE(c.outputState().artEnabled);
    EXPECT_FALSE(c.outputState().oscEnabled);
    EXPECT_FALSE(c.scenes().sceneRecallState().scenesArmed);
    EXPECT_EQ(c.automationState().faderMode, FaderMode::off);
    EXPECT_FALSE(c.levelsState().levelRecording);
    EXPECT_FALSE(c.levelsState().inputRecording);
}

// The name and channel label are chosen when the controller is made, so each controller is made
// after its own switch of the flag. The test leaves the flag on English.
TEST_F(ControllerSettings, TheTestSignalIsNamedInTheLanguageOfTheMomentTheControllerIsMade) {
    LanguageFlag::shared().switchTo(true, false);
    // Copies the entry, so the checks below do not depend on this controller any more.
    const AudioDeviceInfo estonian = makeController().inputState().devices.front();
    LanguageFlag::shared().switchTo(false, false);
    const AudioDeviceInfo english = makeController().inputState().devices.front();
    EXPECT_EQ(estonian.name, "Testsignaal (sisemine, 25 fps)");
    EXPECT_EQ(estonian.channels, std::vector<std::string>{"Testsignaal"});
    EXPECT_EQ(english.name, "Test signal (internal, 25 fps)");
    EXPECT_EQ(english.channels, std::vector<std::string>{"Test signal"});
    // Written out as text, like the demonstration column of the deviceUID rows, so a change of the
    // identifier shows up in both places.
    EXPECT_EQ(english.uid, "__tallowbrook_test__");
    EXPECT_EQ(english.sampleRate, 48000);
}

TEST_F(ControllerSettings, SwitchingTheLanguageRenamesTheTestSignalInTheListAtOnce) {
    // The flag is shared by the process and an earlier test may have left it on Estonian. Starting
    // from English makes the first setEstonian below a real change.
    LanguageFlag::shared().switchTo(false, false);
    Controller& c = started();
    c.setEstonian(true);
    EXPECT_EQ(c.inputState().devices.front().name, "Testsignaal (sisemine, 25 fps)");
    EXPECT_EQ(store.text("language"), "et");
    c.setEstonian(false);
    EXPECT_EQ(c.inputState().devices.front().name, "Test signal (internal, 25 fps)");
}

// The switch is on without any stored setting, unlike for a fresh user, and destination 0 stands
// for the program's own port.
TEST_F(ControllerSettings, DemonstrationModeSendsMTCToTheOwnPort) {
    const Controller& c = started(true);
    EXPECT_TRUE(c.inputState().mtcEnabled);
    EXPECT_EQ(c.inputState().mtcDestination, 0);
}

// The sixteen input and output settings, as the file holds them after a save.
struct SavedSetting {
    // Used in the failure message; values are paired with their expectations by position, not by
    // this name.
    const char* key;
    std::optional<Value> value;  // none: the key is absent
};

// Reads the keys in a fixed order. The lists given to expectSaved have to follow the same order,
// and a new key has to be added at the same place in each of them.
std::vector<SavedSetting> savedSettings(UserDefaults& file) {
    const char* keys[] = {"deviceUID", "channel", "flywheel", "mtcDestination", "sceneDestination", "sceneChannel",
                          "outputRate", "offsetText", "offsetNegative", "ltcDevice", "ltcChannel", "ltcLevel",
                          "artIP", "oscIP", "oscPort", "oscAddress"};
    std::vector<SavedSetting> saved;
    // An absent key is kept as an entry without a value, so the result has sixteen entries
    // whatever the file holds.
    for (const char* key : keys) saved.push_back({key, file.object(key)});
    return saved;
}

// Compares position by position and looks only at the values of the expected list. Two expected
// entries in swapped order would therefore be held against each other's keys.
void expectSaved(UserDefaults& file, const std::vector<SavedSetting>& expected) {
    const std::vector<SavedSetting> saved = savedSettings(file);
    // Leaves this function before the loop when the lengths differ, as the loop indexes both lists
    // with one counter. The calling test itself goes on.
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].value, expected[i].value) << saved[i].key;
}

// Changing one setting saves the whole group. Five settings without a value (the input device,
// both destinations, the output rate and the LTC device) leave no key, while the other eleven are
// written even when they still hold their default.
TEST_F(ControllerSettings, TheFirstChangeWritesAllSixteenKeysIncludingTheDefaults) {
    Controller& c = started();
    // The level is saved as the real -10.0, although a whole number is passed here.
    c.inputsOutputs().setLtcLevel(-10);
    expectSaved(*reopened(), {{"deviceUID", std::nullopt},
                              {"channel", std::int64_t{0}},
                              {"flywheel", std::int64_t{25}},
                              {"mtcDestination", std::nullopt},
                              {"sceneDestination", std::nullopt},
                              {"sceneChannel", std::int64_t{0}},
                              {"outputRate", std::nullopt},
                              {"offsetText", std::string("00:00:00:00")},
                              {"offsetNegative", false},
                              {"ltcDevice", std::nullopt},
                              {"ltcChannel", std::int64_t{0}},
                              {"ltcLevel", -10.0},
                              {"artIP", std::string("")},
                              {"oscIP", std::string("")},
                              {"oscPort", std::string("53000")},
                              {"oscAddress", std::string("/tallowbrook/timecode")}});
}

// The values all differ from the defaults, so a setter that did not save, or a key that was not
// read back, would show.
TEST_F(ControllerSettings, EverySetterSavesAndANextStartReadsTheSameValuesBack) {
    Controller& c = started();
    c.inputsOutputs().setDeviceUID("capture");
    c.inputsOutputs().setChannel(2);
    c.inputsOutputs().setFlywheel(0);
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setMtcDestination(0);
    // Saved as -2147483648, the lowest 32-bit number, which start-up still accepts as a
    // destination.
    c.scenes().setSceneDestination(SceneRecallState::networkDestination);
    c.scenes().setSceneChannel(15);
    // Saved under its text with the decimal comma, "29,97 DF", the spelling that start-up
    // recognizes.
    c.inputsOutputs().setOutputRate(FrameRate::fps2997df);
    c.inputsOutputs().setOffsetText("00:00:10:00");
    c.inputsOutputs().setOffsetNegative(true);
    c.inputsOutputs().setLtcDevice("playback");
    c.inputsOutputs().setLtcChannel(1);
    c.inputsOutputs().setLtcLevel(-6.5);
    c.inputsOutputs().setArtIP("10.0.0.2");
    c.inputsOutputs().setOscIP("10.0.0.3");
    c.inputsOutputs().setOscPort("9000");
    c.inputsOutputs().setOscAddress("/tc");
    expectSaved(*reopened(), {{"deviceUID", std::string("capture")},
                              {"channel", std::int64_t{2}},
                              {"flywheel", std::int64_t{0}},
                              {"mtcDestination", std::int64_t{0}},
                              {"sceneDestination", std::int64_t{-2147483648LL}},
                              {"sceneChannel", std::int64_t{15}},
                              {"outputRate", std::string("29,97 DF")},
                              {"offsetText", std::string("00:00:10:00")},
                              {"offsetNegative", true},
                              {"ltcDevice", std::string("playback")},
                              {"ltcChannel", std::int64_t{1}},
                              {"ltcLevel", -6.5},
                              {"artIP", std::string("10.0.0.2")},
                              {"oscIP", std::string("10.0.0.3")},
                              {"oscPort", std::string("9000")},
                              {"oscAddress", std::string("/tc")}});
    // The MTC switch is on at this point, but it is not a stored setting: a next start has it off
    // again.
    EXPECT_FALSE(reopened()->object("mtcEnabled"));

    // The states are copied before started() runs again, so the comparison does not depend on the
    // first controller.
    const InputState input = c.inputState();
    const OutputState outputs = c.outputState();
    const SceneRecallState recall = c.scenes().sceneRecallState();
    const Controller& next = started();
    // The input state is compared field by field because its MTC switch is meant to differ: on in
    // the copy, off after the new start. The scene and output states hold no such difference here
    // and are compared whole.
    EXPECT_EQ(next.inputState().deviceUID, input.deviceUID);
    EXPECT_EQ(next.inputState().channel, input.channel);
    EXPECT_EQ(next.inputState().flywheel, input.flywheel);
    EXPECT_FALSE(next.inputState().mtcEnabled);
    EXPECT_EQ(next.inputState().mtcDestination, input.mtcDestination);
    EXPECT_EQ(next.scenes().sceneRecallState(), recall);
    EXPECT_EQ(next.outputState(), outputs);
}

// No rate is saved as a missing key and not as an empty text, and a missing key reads back as
// none.
TEST_F(ControllerSettings, NoOutputRateRemovesItsKeyAndReadsBackAsNone) {
    Controller& c = started();
    c.inputsOutputs().setOutputRate(FrameRate::fps25);
    // Makes sure the key was there, since its absence below would otherwise prove nothing.
    ASSERT_TRUE(reopened()->text("outputRate"));
    c.inputsOutputs().setOutputRate(std::nullopt);
    EXPECT_FALSE(reopened()->object("outputRate"));
    EXPECT_EQ(started().outputState().outputRate, std::nullopt);
}

// A writer, the key it writes, the value it leaves there, and whether demonstration mode
// writes it too.
struct Writer {
    // Only for the failure message.
    const char* name;
    std::function<void(Controller&)> write;
    // The key looked at afterwards, which need not be named after the setting that was changed.
    const char* key;
    // Has to be of the kind that is stored, such as an integer or a text, not just an equal
    // number.
    Value value;
    bool inDemo;
};

// The MTC switch has no key of its own, so its row looks for the flywheel's default of 25, which
// appears because the whole input and output group is saved. The fill times are set as a pair and
// checked by the step alone. Four rows also write in demonstration mode: the input-level device
// and channel, the fader pause group and the fill times.
const Writer writers[] = {
    {"an input setting", [](Controller& c) { c.inputsOutputs().setChannel(1); }, "channel", std::int64_t{1}, false},
    {"an output setting", [](Controller& c) { c.inputsOutputs().setOscPort("9000"); }, "oscPort", std::string("9000"), false},
    {"the MTC switch", [](Controller& c) { c.inputsOutputs().setMtcEnabled(true); }, "flywheel", std::int64_t{25}, false},
    {"row-delete confirmation", [](Controller& c) { c.setConfirmRowDelete(false); }, "confirmRowDelete", false, false},
    {"language", [](Controller& c) { c.setEstonian(true); }, "language", std::string("et"), false},
    {"input-level device", [](Controller& c) { c.wavesAndLevels().setInputDeviceUID("capture"); }, "inputWaveDevice", std::string("capture"), true},
    {"input-level channel", [](Controller& c) { c.wavesAndLevels().setInputFirstChannel(3); }, "inputWaveFirstCh", std::int64_t{3}, true},
    {"fader pause group", [](Controller& c) { c.faderAutomation().setFaderPauseGroup(2); }, "faderPauseGroup", std::int64_t{2}, true},
    {"fill times", [](Controller& c) { c.scenes().setFillTimeTexts({"02:00:00:00", "10:00"}); }, "fillStep", std::string("10:00"), true},
    {"console order", [](Controller& c) { c.scenes().setFollowLV1Order(true); }, "followLV1Order", true, false},
    {"show session", [](Controller& c) { c.scenes().setShowSessionID("S-2"); }, "showSessionID", std::string("S-2"), false},
    {"nicknames", [](Controller& c) { c.scenes().setLv1Nicknames({{"aa:bb", "FOH"}}); }, "lv1Nicknames",
     UserDefaults::Dictionary{{"aa:bb", "FOH"}}, false},
    {"network adapter", [](Controller& c) { c.scenes().setLv1Interface("eth9"); }, "lv1Interface", std::string("eth9"), false},
};

TEST_F(ControllerSettings, EachWriterStoresItsKeyAndOnlySomeDoInDemonstrationMode) {
    for (const Writer& writer : writers) {
        for (const bool demo : {false, true}) {
            // Removes what the run before left. The normal run stores channel 1, for example, and
            // the demonstration run would otherwise find it and seem to have written it.
            store.remove(writer.key);
            Controller& c = started(demo);
            writer.write(c);
            const std::optional<Value> written = reopened()->object(writer.key);
            if (!demo || writer.inDemo) {
                EXPECT_EQ(written, writer.value) << writer.name << (demo ? " (demonstration)" : "");
            } else {
                EXPECT_FALSE(written) << writer.name << " wrote in demonstration mode";
            }
        }
    }
    // The language row leaves the process on Estonian, so English is set again for the tests that
    // follow.
    LanguageFlag::shared().switchTo(false, false);
}

// Demonstration mode keeps the choice out of the store only; the flag and the controller's own
// state still follow the switch.
TEST_F(ControllerSettings, TheLanguageSwitchSetsTheProcessWideFlagInEveryMode) {
    for (const bool demo : {false, true}) {
        Controller& c = started(demo);
        c.setEstonian(true);
        EXPECT_TRUE(isEstonian());
        EXPECT_TRUE(c.preferenceState().estonian);
        c.setEstonian(false);
        EXPECT_FALSE(isEstonian());
        // Only a normal start leaves "en" behind; in demonstration mode the key has to be absent.
        EXPECT_EQ(reopened()->text("language"), demo ? std::nullopt : std::optional<std::string>("en"));
        // The normal run comes first and stores "en", which would make the demonstration run's
        // check fail if it stayed.
        store.remove("language");
    }
}

TEST_F(ControllerSettings, TheAdapterChoiceIsStoredOnlyWhenItChanged) {
    Controller& c = started();
    c.scenes().setLv1Interface("eth0");
    // Confirms the first choice was written, so the missing key further down can only come from
    // the second call not writing.
    ASSERT_EQ(reopened()->text("lv1Interface"), "eth0");
    store.remove("lv1Interface");  // a write now would put it back
    // The same adapter again: nothing changed, so the removed key stays away.
    c.scenes().setLv1Interface("eth0");
    EXPECT_FALSE(reopened()->object("lv1Interface"));
    c.scenes().setLv1Interface(std::nullopt);
    EXPECT_FALSE(reopened()->object("lv1InterfaceName"));
}

// No console is found here, so the name and key can come only from what start-up read; saving must
// not lose them.
TEST_F(ControllerSettings, ASavedConsoleChoiceKeepsTheNameAndKeyOfAConsoleNotOnTheNetwork) {
    store.set("lv1ConsoleID", std::string("C-7"));
    store.set("lv1ConsoleName", std::string("FOH LV1"));
    store.set("lv1ConsoleKey", std::string("aa:bb:cc:dd:ee:ff"));
    started().scenes().saveConsoleChoice();
    std::unique_ptr<UserDefaults> file = reopened();
    EXPECT_EQ(file->text("lv1ConsoleID"), "C-7");
    EXPECT_EQ(file->text("lv1ConsoleName"), "FOH LV1");
    EXPECT_EQ(file->text("lv1ConsoleKey"), "aa:bb:cc:dd:ee:ff");

    // The name and key are still stored from the first half. Without an ID they belong to no
    // console, and saving removes them as well.
    store.remove("lv1ConsoleID");
    started().scenes().saveConsoleChoice();
    file = reopened();
    EXPECT_FALSE(file->object("lv1ConsoleName"));
    EXPECT_FALSE(file->object("lv1ConsoleKey"));
}

// With two addresses the first one counts, so aa:bb and cc:dd give "aa:bb"; the ID is used only
// while the list of addresses is empty.
TEST_F(ControllerSettings, AConsoleIsKnownByItsFirstMACAddressElseByItsID) {
    LV1Console console;
    console.id = "C-1";
    EXPECT_EQ(ScenesAndConsole::consoleKey(console), "C-1");
    console.macs = {"aa:bb", "cc:dd"};
    EXPECT_EQ(ScenesAndConsole::consoleKey(console), "aa:bb");
}

}  // namespace
}  // namespace tickwell
