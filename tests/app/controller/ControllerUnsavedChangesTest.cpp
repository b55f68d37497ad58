/*
 * Checks when a show counts as having unsaved changes and what title it gets. Each test starts a
 * Controller from the fixture's store, edits it through its inputs and outputs, automation or
 * scene parts, and then asks showFiles() for the result. An opened show is compared with the
 * content of its file, so the file and the store have to be filled before the Controller starts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ControllerFixture.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

class ControllerUnsavedChanges : public testkit::ControllerFixture {
protected:
    // The Controller started with `show` as the last show, as if it had been opened.
    Controller& startedWith(const ShowFile& show, const std::string& name = "Gala.tbtickwell") {
        // The temporary stream closes at the end of its statement, so the whole file is on disk
        // before the Controller starts and looks for it.
        const std::filesystem::path path = dir / name;
        std::ofstream(path) << show.encode();
        store.set("showPath", path.string());
        return started();
    }
    // Every call makes a new id, so a test that needs the same point again must keep the first one
    // instead of calling this twice.
    static FaderPoint point(int second) {
        return FaderPoint(UUID::random(), Timecode{1, 0, second, 0}, FaderTrack{FaderTrack::channel, 0}, -6);
    }
};

TEST_F(ControllerUnsavedChanges, ANewShowCountsOnlyRowsAutomationAndLevels) {
    Controller& c = started();
    EXPECT_EQ(c.showFiles().showTitle(), "Unsaved show");
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    // Both settings are edited before the check, yet neither makes a new show count as changed.
    c.inputsOutputs().setOffsetText("00:00:10:00");
    c.inputsOutputs().setOutputRate(FrameRate::fps25);
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    c.faderAutomation().setFaderPoints({point(1)});
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
    // The automation is emptied first, so that the scene row alone has to account for the next
    // result.
    c.faderAutomation().setFaderPoints({});
    c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "Walk-in")});
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
}

TEST_F(ControllerUnsavedChanges, AnOpenedShowIsUnchangedUntilItsContentDiffers) {
    ShowFile show;
    show.offsetText = "00:00:00:00";
    show.cues = {SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "Walk-in")};
    show.faderPoints = std::vector<FaderPoint>{point(1)};
    // The store holds the same table and automation as the file.
    store.setJSON("sceneCues", Json::encode(show.cues));
    store.setJSON("faderPoints", Json::encode(*show.faderPoints));
    Controller& c = startedWith(show);
    EXPECT_EQ(c.showFiles().showTitle(), "Gala");
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());

    // Strip names never count.
    c.faderAutomation().setFaderNames({{FaderTrack{FaderTrack::channel, 0}, "Kick"}});
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    // A moved point changes no count and is found by the whole comparison.
    FaderPoint moved = c.automationState().faderPoints.front();
    // The copy keeps its id, time and track. Only the level goes from -6 to -3, and there is still
    // one point.
    moved.level = -3;
    c.faderAutomation().setFaderPoints({moved});
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
    // Putting the file's points back clears the state again: the answer comes from comparing
    // content, not from a flag that an edit sets for good.
    c.faderAutomation().setFaderPoints(*show.faderPoints);
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    // Unlike a new show, an opened one counts its offset.
    c.inputsOutputs().setOffsetText("00:00:10:00");
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
}

TEST_F(ControllerUnsavedChanges, TitleIsTheFileNameWithoutExtensionInEitherLanguage) {
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(started().showFiles().showTitle(), "Salvestamata show");
    // The language flag is shared by the whole process, so it goes back to English before the
    // second start and for the tests that follow.
    LanguageFlag::shared().switchTo(false, false);
    ShowFile show;
    show.offsetText = "00:00:00:00";
    EXPECT_EQ(startedWith(show, "Spring tour 2024.tbtickwell").showFiles().showTitle(), "Spring tour 2024");
}

}  // namespace
}  // namespace tickwell
