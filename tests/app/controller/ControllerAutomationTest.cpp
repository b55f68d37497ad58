/*
 * Runs a real Controller against a settings store and an automation file in the fixture's
 * directory, then reads both back to see what was loaded, moved or saved. A test either seeds
 * older settings keys before started(), so that the start has something to move into the
 * automation file, or edits through faderAutomation() and compares the file with
 * automationState(). Edits are saved after saveDelay, or at once by finishAutomationWrites(),
 * which stands for the quit. The move goes on after started() returns, so tests of older keys spin
 * on moved() before they look at the files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "FileInode.hpp"
#include "QtEvents.hpp"
#include "faders/AutomationFile.hpp"
#include "faders/FaderCue.hpp"
#include "faders/FaderPoints.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

// Strip indices count from zero, so channel 5 has index 4 and its name is stored under the key
// "0/4".
const FaderTrack channel1{0, 0, std::nullopt};
const FaderTrack channel5{0, 4, std::nullopt};

// `count` points of channel 1, a second apart from 01:00:00:00, all at `level`.
std::vector<FaderPoint> points(int count, double level) {
    // The modulo keeps the seconds field valid: item 75 gets 01:00:15:00, the same time as item
    // 15, so a list of more than 60 is built with repeated times.
    std::vector<FaderPoint> list;
    for (int i = 0; i < count; ++i) list.emplace_back(UUID::random(), Timecode{1, 0, i % 60, 0}, channel1, level);
    return FaderPoints::cleaned(std::move(list));
}

class ControllerAutomation : public testkit::ControllerFixture {
protected:
    std::filesystem::path automationFile() const { return dir / "data" / "automation.json"; }
    // What the automation file holds now; none while there is none.
    std::optional<AutomationFile> stored() const { return AutomationFile::read(automationFile()); }
    // Keeps "no file yet" (none) apart from "saved with no points" (an empty list), which the
    // tests of delayed saves depend on.
    std::optional<std::vector<FaderPoint>> storedPoints() const {
        const std::optional<AutomationFile> file = stored();
        if (!file) return std::nullopt;
        return file->faderPoints;
    }
    // Writes a key of the older store; call it before started(), since the move of such keys
    // happens at a start.
    void storeJSON(const char* key, const nlohmann::json& document) { store.setJSON(key, document); }
    // The file's mark names the stored show, once a start has moved an older store's keys to it.
    bool moved() {
        const std::unique_ptr<UserDefaults> file = reopened();
        // Checks first that the mark exists: two missing keys would compare equal and report a
        // move that has not happened.
        return file->text("automationShow") && file->text("automationShow") == file->text("storedShow");
    }
};

TEST_F(ControllerAutomation, EditsWithinTheDelayAreSavedOnceWithTheLatestValues) {
    // Set before started(), and long enough for all ten edits to fall within one delay.
    saveDelay = std::chrono::milliseconds(300);
    Controller& c = started();
    ASSERT_TRUE(testkit::spinUntil([&] { return moved(); }));  // the empty older store moved

    for (int i = 1; i <= 10; ++i) c.faderAutomation().setFaderPoints(points(i, -i));
    testkit::drainEvents();
    EXPECT_FALSE(storedPoints()) << "saved before the delay";
    ASSERT_TRUE(testkit::spinUntil([&] { return storedPoints().has_value(); }));
    EXPECT_EQ(storedPoints(), c.automationState().faderPoints);
    // With the file gone, a second save would show itself by creating it again.
    std::filesystem::remove(automationFile());
    // The condition is never true, so this runs the event loop for the full 450 ms, one and a half
    // delays, and a save still queued gets its chance to fire.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(450));
    EXPECT_FALSE(storedPoints()) << "one edit burst saves once";
}

TEST_F(ControllerAutomation, WritesLandInOrderAndTheSaveAtQuitComesLast) {
    Controller& c = started();
    // Large lists, so that the writer is still busy when the quit comes.
    for (int i = 1; i <= 20; ++i) {
        // Each round has its own length and level, from 501 points at -1 to 520 at -20, so an
        // older write landing last could not pass for the final three points at -60.
        c.faderAutomation().setFaderPoints(points(500 + i, -i));
        c.faderAutomation().saveAutomation();
    }
    c.faderAutomation().setFaderPoints(points(3, -60));
    c.faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 0, 0}, channel1, true}});
    c.faderAutomation().finishAutomationWrites();
    const std::vector<FaderPoint> last = c.automationState().faderPoints;
    // Compared without spinning: the file must already hold the last edit when
    // finishAutomationWrites() returns.
    EXPECT_EQ(storedPoints(), last);
    dropController();  // drains anything still queued
    EXPECT_EQ(storedPoints(), last);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->muteCues.size(), 1u);
}

TEST_F(ControllerAutomation, TheSaveAtQuitWritesAtOnceWhileADelayedSaveIsQueued) {
    // Far longer than the test runs, so whatever is in the file was put there by
    // finishAutomationWrites() and not by the delayed save.
    saveDelay = std::chrono::seconds(30);
    Controller& c = started();
    FaderSetup setup;
    setup.rows = {channel1};
    c.faderAutomation().setFaderSetup(setup);
    c.faderAutomation().setFaderPoints(points(2, -3));
    c.faderAutomation().finishAutomationWrites();
    EXPECT_EQ(storedPoints(), c.automationState().faderPoints);
    EXPECT_EQ(stored()->faderSetup, setup);
}

// The delayed save still waiting at quit was made needless by the quit's save, and a quit with
// nothing owed writes nothing: writing hours of automation again would only make the quit slow.
TEST_F(ControllerAutomation, NothingWritesTheAutomationAfterTheSaveAtQuitNorAQuitWithNothingOwed) {
    Controller& c = started();
    c.faderAutomation().setFaderPoints(points(2, -3));
    c.faderAutomation().finishAutomationWrites();
    // The inode tells a rewrite even when the content is the same, which comparing points could
    // not. This relies on a save putting a new file in place instead of writing into the old one.
    const ino_t written = testkit::inodeOf(automationFile());
    ASSERT_NE(written, 0u);
    // Three delays, so that the save queued by setFaderPoints() would have fired by now if it were
    // still alive.
    testkit::spinUntil([] { return false; }, saveDelay * 3);
    EXPECT_EQ(testkit::inodeOf(automationFile()), written) << "the automation was written again after the save at quit";
    c.faderAutomation().finishAutomationWrites();
    EXPECT_EQ(testkit::inodeOf(automationFile()), written) << "a quit with nothing owed wrote the automation";
}

TEST_F(ControllerAutomation, OnlyOldFaderCuesAreConvertedAt25FramesAndTheirKeyRemovedOnceMoved) {
    const std::vector<FaderCue> cues{FaderCue(UUID::random(), {1, 0, 0, 0}, channel1, -10, 0, ""),
                                     FaderCue(UUID::random(), {1, 0, 2, 0}, channel1, -3, 1, "")};
    storeJSON("faderCues", Json::encode(cues));
    Controller& c = started();
    // The conversion gives each point a fresh id: the rest must match.
    const auto withoutIDs = [](std::vector<FaderPoint> list) {
        // Gives all points the same id, so that the comparison looks at time, strip and level
        // alone.
        for (FaderPoint& point : list) point.id = UUID();
        return list;
    };
    // The expected list comes from the same functions, so this checks that the start cleans the
    // cues and converts them at 25 fps, not the conversion's own arithmetic.
    const std::vector<FaderPoint> converted = withoutIDs(FaderPoints::fromCues(FaderCue::cleaned(cues), 25));
    EXPECT_EQ(withoutIDs(c.automationState().faderPoints), converted);
    EXPECT_FALSE(converted.empty());
    ASSERT_TRUE(testkit::spinUntil([&] { return moved(); }));
    EXPECT_FALSE(reopened()->object("faderCues"));
    // Here the ids count too: the file must hold the very points in memory, not the result of a
    // second conversion.
    EXPECT_EQ(storedPoints(), c.automationState().faderPoints);
}

TEST_F(ControllerAutomation, StoredPointsWinAndLeaveOldCuesAlone) {
    const std::vector<FaderCue> cues{FaderCue(UUID::random(), {1, 0, 0, 0}, channel1, -10, 0, "")};
    storeJSON("faderCues", Json::encode(cues));
    // The local name hides the helper function, hence the qualified call.
    const std::vector<FaderPoint> points = ::tickwell::points(2, -6);
    storeJSON("faderPoints", Json::encode(points));
    const Controller& c = started();
    EXPECT_EQ(c.automationState().faderPoints, points);
    ASSERT_TRUE(testkit::spinUntil([&] { return moved(); }));
    // The cues were not converted, so their key stays; the points went into the automation file,
    // so theirs goes.
    EXPECT_TRUE(reopened()->object("faderCues"));
    EXPECT_FALSE(reopened()->object("faderPoints"));
}

TEST_F(ControllerAutomation, UnreadableOldCuesAreKeptBesideTheSettingsBeforeTheirKeyGoes) {
    // Valid JSON of the wrong shape: it parses, but does not decode as a list of cues.
    const nlohmann::json notAList{{"not", "a list"}};
    storeJSON("faderCues", notAList);
    const Controller& c = started();
    EXPECT_TRUE(c.automationState().faderPoints.empty());
    ASSERT_TRUE(testkit::spinUntil([&] { return moved(); }));
    EXPECT_FALSE(reopened()->object("faderCues"));
    std::ifstream kept(dir / "settings.json.faderCues.unreadable", std::ios::binary);
    ASSERT_TRUE(kept);
    EXPECT_EQ(nlohmann::json::parse(kept), notAList);
}

// One damaged point among 20,000 (or a damaged mute change) made the start load an empty list
// that the next save wrote over the stored one.
TEST_F(ControllerAutomation, StoredAutomationThatDoesNotDecodeIsKeptBeforeTheSaveReplacesIt) {
    nlohmann::json damagedPoints = Json::encode(points(20'000, -6));
    // A single point without its level makes the whole list load as empty, not as the other 19,999
    // points.
    damagedPoints[12'345].erase("level");
    nlohmann::json damagedMutes = Json::encode(std::vector{MuteCue{UUID::random(), {1, 0, 0, 0}, channel1, true}});
    damagedMutes[0]["on"] = "yes";
    storeJSON("faderPoints", damagedPoints);
    storeJSON("muteCues", damagedMutes);

    Controller& c = started();
    EXPECT_TRUE(c.automationState().faderPoints.empty());
    EXPECT_TRUE(c.automationState().muteCues.empty());
    // The older keys moved (20,000 points take a while to read under a sanitizer).
    ASSERT_TRUE(testkit::spinUntil([&] { return moved(); }, std::chrono::minutes(1)));
    for (const auto& [key, document] : {std::pair{"faderPoints", damagedPoints}, std::pair{"muteCues", damagedMutes}}) {
        const auto kept = dir / ("settings.json." + std::string(key) + ".unreadable");
        std::ifstream in(kept, std::ios::binary);
        ASSERT_TRUE(in) << kept;
        EXPECT_EQ(nlohmann::json::parse(in), document) << key;
    }

    // The same for the file itself: kept aside, not written over by the next save.
    c.faderAutomation().setFaderPoints(points(3, -6));
    // Leaves a good file on disk, and the Controller is dropped before the file is damaged so that
    // it cannot write over the damage.
    c.faderAutomation().finishAutomationWrites();
    dropController();
    std::string damagedFile;
    {
        std::ifstream in(automationFile(), std::ios::binary);
        damagedFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Half of a JSON document no longer parses, so the copy kept aside is compared as raw bytes.
    damagedFile.resize(damagedFile.size() / 2);
    std::ofstream(automationFile(), std::ios::binary | std::ios::trunc) << damagedFile;
    Controller& next = started();
    EXPECT_TRUE(next.automationState().faderPoints.empty());
    std::ifstream aside(dir / "data" / "automation.json.unreadable", std::ios::binary);
    ASSERT_TRUE(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()), damagedFile);
    // A start with nothing damaged keeps nothing more.
    dropController();
    started();
    // The first copies still hold the plain names, so a further copy is looked for under the "-2"
    // names.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.faderPoints.unreadable-2"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "automation.json.unreadable-2"));
}

TEST_F(ControllerAutomation, DemonstrationModeNeitherLoadsNorSavesAutomation) {
    const std::vector<FaderPoint> older = points(2, -6);
    storeJSON("faderPoints", Json::encode(older));
    storeJSON("muteCues", Json::encode(std::vector<MuteCue>{MuteCue{UUID::random(), {1, 0, 0, 0}, channel1, true}}));
    store.set("faderNames", UserDefaults::Dictionary{{"0/4", "Vox"}});
    Controller& c = started(true);
    EXPECT_TRUE(c.automationState().faderPoints.empty());
    EXPECT_TRUE(c.automationState().muteCues.empty());
    EXPECT_TRUE(c.consoleValuesState().faderNames.empty());

    c.faderAutomation().setFaderPoints(points(4, -1));
    c.faderAutomation().setFaderNames({{channel1, "Kick"}});
    SceneFadeSetup fade;
    fade.enabled = true;
    c.faderAutomation().setSceneFade(fade);
    c.faderAutomation().finishAutomationWrites();
    // Waits two delays as well, because the edits above could have queued a save that
    // finishAutomationWrites() does not show.
    testkit::spinUntil([] { return false; }, saveDelay * 2);
    std::unique_ptr<UserDefaults> file = reopened();
    EXPECT_EQ(file->json("faderPoints"), Json::encode(older)) << "the older store's automation stays as it was";
    EXPECT_FALSE(std::filesystem::exists(automationFile()));
    EXPECT_EQ(file->dictionary("faderNames"), (UserDefaults::Dictionary{{"0/4", "Vox"}}));
    EXPECT_FALSE(file->object("sceneFade"));
}

TEST_F(ControllerAutomation, ChangedSetupsAreSavedAndReadBackCleaned) {
    Controller& c = started();
    const std::int64_t revision = c.timelineRev();
    FaderSetup setup;
    setup.rows = {channel5, channel1};
    c.faderAutomation().setFaderSetup(setup);
    EXPECT_EQ(c.timelineRev(), revision + 1);
    SceneFadeSetup fade;
    fade.enabled = true;
    fade.defaultFade = 5;
    c.faderAutomation().setSceneFade(fade);
    // The scene fade is in the settings without any wait, whereas the fader setup goes to the
    // automation file and needs the finishAutomationWrites() below.
    EXPECT_TRUE(reopened()->json("sceneFade")) << "the scene fade is stored at once";
    c.faderAutomation().finishAutomationWrites();

    const Controller& next = started();
    EXPECT_EQ(next.automationState().faderSetup, setup.cleaned());
    EXPECT_EQ(next.automationState().sceneFade, fade.cleaned());
}

TEST_F(ControllerAutomation, StripNamesAreStoredWhenTheyChangeAndReadBack) {
    Controller& c = started();
    c.faderAutomation().setFaderNames({{channel5, "Vox"}, {FaderTrack{0, 4, 2}, "Vox send"}, {FaderTrack{1, 0, std::nullopt}, "Drums"}});
    // Three names go in and two are stored: a key holds only type and index, so the "Vox send"
    // entry, which has a third value, is left out.
    EXPECT_EQ(reopened()->dictionary("faderNames"), (UserDefaults::Dictionary{{"0/4", "Vox"}, {"1/0", "Drums"}}));
    const Controller& next = started();
    EXPECT_EQ(next.consoleValuesState().faderNames,
              (std::unordered_map<FaderTrack, std::string>{{channel5, "Vox"}, {FaderTrack{1, 0, std::nullopt}, "Drums"}}));
}

TEST(ControllerFaderNames, KeepsOnlyWellFormedKeysOfSupportedStrips) {
    // The rows sit on the limits: index 511 is kept and 512 is not, a name of 199 characters is
    // kept and one of 200 is not. A doubled slash or a plus sign is tolerated, while a third part,
    // trailing letters or a missing index drops the entry.
    const struct {
        std::string key;
        std::string name;
        bool kept;
    } rows[] = {
        {"0/4", "Vox", true},      {"0//4", "Vox", true},       {"+0/4", "Vox", true},
        {"0/511", "Last", true},   {"0/512", "Vox", false},     {"0/-1", "Vox", false},
        {"7/1", "Vox", false},     {"25/0", "Mon", true},       {"0/4/1", "Vox", false},
        {"a/4", "Vox", false},     {"0/4x", "Vox", false},      {"0", "Vox", false},
        {"0/4", std::string(199, 'n'), true}, {"0/4", std::string(200, 'n'), false},
    };
    for (const auto& row : rows) {
        // Decodes each row alone, so the size is 1 or 0 and the two rows that share the key "0/4"
        // do not collide.
        const auto names = FaderAutomation::decodeFaderNames({{row.key, row.name}});
        EXPECT_EQ(names.size(), row.kept ? 1u : 0u) << row.key << " (" << row.name.size() << " characters)";
    }
    // The tolerated spelling must also lead to the right strip: "0//4" names the same one as
    // "0/4".
    EXPECT_EQ(FaderAutomation::decodeFaderNames({{"0//4", "Vox"}}).at(channel5), "Vox");
}

}  // namespace
}  // namespace tickwell
