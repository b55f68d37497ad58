/*
 * Checks how the maker turns the scene table into its own rows of name, start and length. Each
 * test fills the scene table, queues the dialog's answer, runs the import and then looks at the
 * rows, the recorded alerts and the store. The maker and the Controller share one store, which
 * also keeps the dialog's last entries for the next import.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "app/LTCFileMaker.hpp"

namespace tickwell {
namespace {

using Status = LTCFileMaker::Status;

// The button is an index into the alert's buttons counted from 0, so its meaning depends on which
// buttons that alert offers.
Prompts::Answer pressed(std::size_t button, std::vector<std::string> fields) {
    return Prompts::Answer{.button = button, .suppressed = false, .checks = {}, .fields = std::move(fields)};
}

SceneCue timed(Timecode tc, std::int64_t scene, std::string name) { return SceneCue(UUID::random(), tc, scene, "", std::move(name)); }

// A maker over the Controller's store, next to a scene table of three songs: Intro at
// 01:00:00:00, Verse at 01:01:00:00 (over two rows), Finale at 02:02:40:10, and Encore without
// a time.
class LTCFileMakerImport : public testkit::ControllerFixture {
protected:
    // Members are built in this order: the Controller, then the maker on the same store. Both
    // exist when the constructor body fills the scene table.
    Controller& c = makeController();
    LTCFileMaker maker{store};

    LTCFileMakerImport() {
        // The row carries a timecode equal to Intro's but is flagged as having no time. The import
        // must go by the flag, which is why the expected start is empty.
        SceneCue encore(UUID::random(), {1, 0, 0, 0}, 5, "", std::string("Encore"));
        encore.noTime = true;
        // A song lasts until the next song's time: Intro 60 s, and Verse from 01:01:00:00 to
        // 02:02:40:10, which is 3700 s with the ten frames left out. Finale and Encore have no
        // later time to end at and take the last row length.
        c.scenes().setCues({timed({1, 0, 0, 0}, 1, "Intro"), timed({1, 1, 0, 0}, 2, "Verse"), timed({1, 1, 30, 0}, 3, "Verse"),
                   timed({2, 2, 40, 10}, 4, "Finale"), encore});
    }
    void import(std::size_t button, std::string preroll, std::string last) {
        // The answer is queued first, because the import asks its question while it runs.
        prompts.answers.push_back(pressed(button, {std::move(preroll), std::move(last)}));
        maker.importFromScenes(c.scenes(), c.rowCommits(), c.prompts());
    }
    std::vector<std::vector<std::string>> table() const {
        std::vector<std::vector<std::string>> rows;
        // Ids are left out, since imported rows get new ones and could not be compared with fixed
        // text.
        for (const LTCFileRow& row : maker.rows()) rows.push_back({row.name, row.start, row.length});
        return rows;
    }
};

TEST_F(LTCFileMakerImport, ReplacesTheRowsWithOneRowPerSong) {
    // The list already holds a row before the first import; its id tells later whether that row
    // was really replaced.
    const UUID old = maker.rows()[0].id;
    import(0, "2", "5:00");
    ASSERT_EQ(prompts.alerts.size(), 1u);
    const Prompts::Alert& alert = prompts.alerts[0];
    EXPECT_EQ(alert.message, "Import from Scenes");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Replace rows", "Add to end", "Cancel"}));
    ASSERT_EQ(alert.fields.size(), 2u);
    EXPECT_EQ(alert.fields[0].label, "Pre-roll (s)");
    EXPECT_EQ(alert.fields[0].text, "2");
    EXPECT_EQ(alert.fields[1].label, "Last row length");
    EXPECT_EQ(alert.fields[1].text, "5:00");
    EXPECT_EQ(alert.fields[0].width, 80);

    // Verse's two rows make one song lasting until Finale; a song of 3700 s reads h:mm:ss.
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"Intro", "00:59:58:00", "1:00"},
                                                              {"Verse", "01:00:58:00", "1:01:40"},
                                                              {"Finale", "02:02:38:10", "5:00"},
                                                              {"Encore", "", "5:00"}}));
    EXPECT_NE(maker.rows()[0].id, old);
    // A second maker reading the same store finds equal rows, so the import was saved and not just
    // held in memory.
    EXPECT_EQ(LTCFileMaker(store).rows(), maker.rows());
}

TEST_F(LTCFileMakerImport, AddsToTheEndOrChangesNothingOnCancel) {
    const std::vector<LTCFileRow> before = maker.rows();
    import(2, "2", "5:00");
    // With three buttons, index 2 is Cancel.
    EXPECT_EQ(maker.rows(), before);

    import(1, "0", "1:00");
    // The row that was there at the start plus the four songs.
    ASSERT_EQ(maker.rows().size(), 5u);
    EXPECT_EQ(maker.rows()[0], before[0]);
    // A pre-roll of 0 leaves Intro's start at the scene's own time.
    EXPECT_EQ(maker.rows()[1].start, "01:00:00:00");
    EXPECT_EQ(maker.rows()[4].length, "1:00");

    // An empty list offers Import alone; its second button is Cancel, not Add to end.
    std::set<UUID> all;
    for (const LTCFileRow& row : maker.rows()) all.insert(row.id);
    maker.removeRows(all);
    import(1, "2", "5:00");
    EXPECT_EQ(prompts.alerts.back().buttons, (std::vector<std::string>{"Import", "Cancel"}));
    EXPECT_TRUE(maker.rows().empty());
    import(0, "2", "5:00");
    EXPECT_EQ(maker.rows().size(), 4u);
}

TEST_F(LTCFileMakerImport, ReadsAndStoresTheDialogsEntries) {
    struct Case {
        std::string preroll, last;
        std::string firstStart, lastLength, storedPreroll;
    };
    // A pre-roll that is no number falls back to 2, a negative one becomes 0, and spaces, tabs and
    // a plus sign are accepted: " 10\t" starts Intro ten seconds early, at 00:59:50:00. A length
    // that cannot be read counts as 5:00.
    for (const Case& t : std::vector<Case>{
             {"abc", "5:00", "00:59:58:00", "5:00", "2"},
             {"-5", "5:00", "01:00:00:00", "5:00", "0"},
             {" 10\t", " 7:30 ", "00:59:50:00", "7:30", "10"},
             {"+3", "nonsense", "00:59:57:00", "5:00", "3"},
         }) {
        import(0, t.preroll, t.last);
        EXPECT_EQ(maker.rows().front().start, t.firstStart) << t.preroll;
        EXPECT_EQ(maker.rows().back().length, t.lastLength) << t.last;
        // The pre-roll is stored as the number that was used, the length exactly as typed, so "
        // 7:30 " keeps its spaces and "nonsense" stays.
        EXPECT_EQ(store.text("ltcImportPreroll"), t.storedPreroll);
        EXPECT_EQ(store.text("ltcImportLast"), t.last);
    }
    // The next dialog shows what was stored.
    import(2, "", "");
    // The fields are filled before the answer is read, so the empty entries of this cancelled
    // dialog do not matter.
    EXPECT_EQ(prompts.alerts.back().fields[0].text, "3");
    EXPECT_EQ(prompts.alerts.back().fields[1].text, "nonsense");
}

TEST_F(LTCFileMakerImport, CommitsTheSceneTablesPendingEditsFirst) {
    // The pending edit replaces the whole table, so finding Typed as the single row proves that it
    // ran before the scenes were read.
    c.rowCommits().set("pending", [this] { c.scenes().setCues({timed({3, 0, 0, 0}, 9, "Typed")}); });
    import(0, "0", "1:00");
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"Typed", "03:00:00:00", "1:00"}}));
    // The callback captures the fixture, so it is taken out before the fixture is destroyed.
    c.rowCommits().remove("pending");
}

TEST_F(LTCFileMakerImport, AnEmptySceneTableIsReportedAndChangesNothing) {
    c.scenes().setCues({});
    const std::vector<LTCFileRow> before = maker.rows();
    // Two answers are needed: one for the import dialog, which still comes first, and one for the
    // message that follows it.
    prompts.answers.push_back(pressed(0, {"2", "5:00"}));
    prompts.answers.push_back(pressed(0, {}));
    maker.importFromScenes(c.scenes(), c.rowCommits(), c.prompts());
    ASSERT_EQ(prompts.alerts.size(), 2u);
    EXPECT_EQ(prompts.alerts[1].message, "The Scenes table has no rows.");
    EXPECT_EQ(prompts.alerts[1].information, "Add the scenes on the Scenes tab first, then import again.");
    EXPECT_EQ(prompts.alerts[1].buttons.size(), 1u);
    EXPECT_EQ(maker.rows(), before);
}

TEST_F(LTCFileMakerImport, SpeaksEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    import(2, "2", "5:00");
    // The language is put back before the checks, so that a failed one cannot leave later tests in
    // Estonian. The alert keeps the texts it was made with.
    LanguageFlag::shared().switchTo(false, false);
    const Prompts::Alert& alert = prompts.alerts[0];
    EXPECT_EQ(alert.message, "Impordi stseenidest");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Asenda read", "Lisa lõppu", "Katkesta"}));
    EXPECT_EQ(alert.fields[0].label, "Eelaeg (s)");
    EXPECT_EQ(alert.fields[1].label, "Viimase rea pikkus");
}

}  // namespace
}  // namespace tickwell
