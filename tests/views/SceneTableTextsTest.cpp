/*
 * Checks the wording, input parsing and row order of the scene table through plain function calls,
 * with no window shown. Cues are built with fixed ids, so a test can name the same row again when
 * it states the order it expects. The texts depend on the process-wide LanguageFlag, so every test
 * runs in a fixture that sets English before and after its body, and a test that wants Estonian
 * switches inside it. The sorting tests turn ids back into scene numbers, so a failure shows short
 * lists of numbers.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "TestApplication.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/SceneTableOrder.hpp"
#include "views/scenes/SceneTableTexts.hpp"

namespace tickwell {
namespace {

using SceneTableOrder::Sort;
using SceneTableOrder::SortKey;

// Pads n to the twelve digits of the last group: id(10) ends in 000000000010. The same n gives the
// same id on every call.
UUID id(int n) { return UUID::parse("00000000-0000-4000-8000-" + QString::number(n).rightJustified(12, '0').toStdString()).value(); }

// The console name comes before the note here, while the SceneCue constructor takes the note
// first; the call below swaps them. Without lv1 the row has no console name.
SceneCue row(int n, Timecode tc, std::int64_t scene, std::optional<std::string> lv1 = std::nullopt, std::string note = "") {
    return SceneCue(id(n), tc, scene, std::move(note), std::move(lv1));
}

// Sets only the flag on its own copy. The timecode stays in the cue, and the case where a console
// removal names the time depends on that.
SceneCue untimed(SceneCue cue) {
    cue.noTime = true;
    return cue;
}

// app is a member, so the application exists before the constructor body runs and outlives the
// destructor body. The second reset runs even when a test leaves early, which keeps its Estonian
// out of the next one.
struct Languages : ::testing::Test {
    testkit::TestApplication<QCoreApplication> app;
    Languages() { LanguageFlag::shared().switchTo(false, false); }
    ~Languages() override { LanguageFlag::shared().switchTo(false, false); }
};

using SceneTableTexts_ = Languages;

TEST_F(SceneTableTexts_, DeletionMessagesSayWhatLeftAndHow) {
    const SceneCue intro = [] {
        SceneCue cue = row(1, {1, 2, 3, 4}, 12, "Intro");
        cue.customName = "Opening";
        return cue;
    }();
    const SceneCue a1 = row(2, {1, 0, 0, 0}, 3, "A");
    const SceneCue a2 = row(3, {1, 1, 0, 0}, 4, "A");
    const SceneCue b = row(4, {1, 2, 0, 0}, 5, "B");
    const SceneCue plain = row(5, {2, 0, 0, 0}, 12);
    // hand holds the ids of the rows the user deleted. Rows in deleted but not in hand went
    // because their scene was deleted in LV1.
    struct Case {
        std::vector<SceneTableState::DeletedRow> deleted;
        std::unordered_set<UUID> hand;
        const char* english;
        const char* estonian;
    };
    // In the five-row case a1 and b are in hand, which gives the 2; a2, plain and intro are the
    // rest. In the last case three rows carry two names, so the count says 3 but each name is
    // listed once: A, B.
    const std::vector<Case> cases = {
        {{{0, intro}}, {intro.id}, "Row 12 (Opening) deleted (01:02:03:04).", "Rida 12 (Opening) kustutati (01:02:03:04)."},
        {{{0, untimed(plain)}}, {plain.id}, "Row 12 deleted.", "Rida 12 kustutati."},
        {{{0, a1}, {1, a2}, {2, b}}, {a1.id, a2.id, b.id}, "3 rows deleted. Undo brings them all back.",
         "3 rida kustutati. Võta tagasi toob kõik tagasi."},
        {{{0, a1}, {1, a2}, {2, b}, {3, plain}, {4, intro}}, {a1.id, b.id},
         "5 rows removed (2 by hand, the rest because the scene was deleted in LV1).",
         "5 rida eemaldati (2 käsitsi, ülejäänud seetõttu, et stseen kustutati LV1-s)."},
        {{{0, row(6, {1, 2, 3, 4}, 7, "Intro")}}, {}, "Scene Intro deleted in LV1, row removed (01:02:03:04).",
         "Stseen Intro kustutati LV1-s, rida eemaldati (01:02:03:04)."},
        // The console's removals name the time even of an untimed row.
        {{{0, untimed(row(7, {1, 2, 3, 4}, 7, "Intro"))}}, {}, "Scene Intro deleted in LV1, row removed (01:02:03:04).",
         "Stseen Intro kustutati LV1-s, rida eemaldati (01:02:03:04)."},
        {{{0, a1}, {1, a2}, {2, b}}, {}, "3 scenes deleted in LV1, rows removed: A, B.", "3 stseeni kustutati LV1-s, read eemaldati: A, B."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneTableTexts::deletionMessage(c.deleted, c.hand).toStdString(), c.english);
        LanguageFlag::shared().switchTo(true, false);
        EXPECT_EQ(SceneTableTexts::deletionMessage(c.deleted, c.hand).toStdString(), c.estonian);
        // The next case checks its English text first, so the language has to be back by then.
        LanguageFlag::shared().switchTo(false, false);
    }
}

// Starts with all the facts set at once and clears the current winner step by step, so each check
// also shows that this line outranks the ones still waiting below it. A new fact has to be cleared
// at its own place in the order.
TEST_F(SceneTableTexts_, TheLineUnderTheRowsIsTheFirstThatApplies) {
    SceneTableTexts::FooterFacts facts{.sessionError = "Cannot read the file.",
                                       .hasDeletedRows = true,
                                       .nameProblems = 2,
                                       .unchangedConsoleHint = QStringLiteral("Check the console."),
                                       .sessionNotice = "Times filled.",
                                       .plannedRows = 3,
                                       .sameTimeRows = true,
                                       .byName = true};
    const auto line = [&] { return SceneTableTexts::footerLine(facts); };
    EXPECT_EQ(line(), (SceneTableTexts::FooterLine{false, QStringLiteral("Cannot read the file."), Palette::red}));
    facts.sessionError.reset();
    EXPECT_TRUE(line().undo);
    facts.hasDeletedRows = false;
    EXPECT_EQ(line().text.toStdString(),
              "2 row(s) have a scene name that is used more than once in LV1. Choose the scene again to enable Armed.");
    EXPECT_EQ(line().color, Palette::red);
    facts.nameProblems = 0;
    EXPECT_EQ(line(), (SceneTableTexts::FooterLine{false, QStringLiteral("Check the console."), Palette::amber}));
    facts.unchangedConsoleHint.reset();
    EXPECT_EQ(line().text, QStringLiteral("Times filled."));
    facts.sessionNotice.reset();
    EXPECT_EQ(line().text.toStdString(), "3 planned row(s) are not in LV1 and will be skipped.");
    EXPECT_EQ(line().color, Palette::amber);
    facts.plannedRows = 0;
    EXPECT_EQ(line().text.toStdString(), "Two rows have the same time: only the last is sent.");
    facts.sameTimeRows = false;
    EXPECT_TRUE(line().text.startsWith(QStringLiteral("Scenes are sent by name.")));
    EXPECT_EQ(line().color, Palette::dim);
    facts.byName = false;
    EXPECT_TRUE(line().text.startsWith(QString::fromUtf8("Scenes 1–128.")));
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_TRUE(line().text.startsWith(QString::fromUtf8("Stseenid 1–128.")));
}

// An empty optional means the text was refused, which differs from a delay of 0: blank text is a
// valid 0, while 61 and -1 lie outside 0 to 60. The unit is a small s, with or without a space
// before it.
TEST_F(SceneTableTexts_, DelaysAndSceneNumbersAreReadStrictly) {
    const std::vector<std::pair<const char*, std::optional<int>>> delays = {
        {"5", 5}, {"+5", 5}, {"5s", 5}, {"+5s", 5}, {"5 s", 5}, {"", 0}, {"  ", 0}, {"0", 0}, {"60", 60},
        {"61", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt}, {"5S", std::nullopt}, {"five", std::nullopt},
    };
    for (const auto& [text, seconds] : delays) EXPECT_EQ(SceneTableTexts::parseDelay(QString::fromUtf8(text)), seconds) << text;
    // Scene numbers run from 1 to 128 and take no spaces on either side. Empty text is refused
    // here, unlike an empty delay.
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> scenes = {
        {"7", 7}, {"+7", 7}, {"128", 128}, {"1", 1}, {"0", std::nullopt}, {"129", std::nullopt}, {"-3", std::nullopt},
        {" 7", std::nullopt}, {"7 ", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}, {"+", std::nullopt},
    };
    for (const auto& [text, scene] : scenes) EXPECT_EQ(SceneTableTexts::parseScene(QString::fromUtf8(text)), scene) << text;
    EXPECT_EQ(SceneTableTexts::delayText(std::nullopt), QString());
    EXPECT_EQ(SceneTableTexts::delayText(60), QStringLiteral("+60"));
}

TEST_F(SceneTableTexts_, SameTimeCountsExtraTimesAndNeverUntimedRows) {
    SceneCue a = row(1, {1, 0, 0, 0}, 1);
    SceneCue b = row(2, {1, 0, 5, 0}, 2);
    EXPECT_FALSE(SceneTableTexts::hasSameTimeRows(std::vector{a, b}));
    // An extra time on another row's main time.
    b.moreTimes = std::vector{CueTime{.id = id(10), .tc = {1, 0, 0, 0}, .delay = std::nullopt, .noTime = std::nullopt}};
    EXPECT_TRUE(SceneTableTexts::hasSameTimeRows(std::vector{a, b}));
    // On its own main time.
    b.moreTimes = std::vector{CueTime{.id = id(10), .tc = {1, 0, 5, 0}, .delay = std::nullopt, .noTime = std::nullopt}};
    EXPECT_TRUE(SceneTableTexts::hasSameTimeRows(std::vector{b}));
    // An extra time without a time, and untimed rows, never fire.
    b.moreTimes->front().noTime = true;
    EXPECT_FALSE(SceneTableTexts::hasSameTimeRows(std::vector{a, b}));
    EXPECT_FALSE(SceneTableTexts::hasSameTimeRows(std::vector{a, untimed(row(3, {1, 0, 0, 0}, 3))}));
}

// Keeps the order of ids. An id without a cue adds nothing, so a lost row shows up as a shorter
// list.
std::vector<int> numbers(const std::vector<UUID>& ids, const std::vector<SceneCue>& cues) {
    std::vector<int> out;
    for (const UUID& i : ids) {
        for (const SceneCue& cue : cues) {
            if (cue.id == i) out.push_back(static_cast<int>(cue.scene));
        }
    }
    return out;
}

using SceneTableOrderTest = Languages;

TEST_F(SceneTableOrderTest, ClicksCycleAscendingDescendingAndNone) {
    std::optional<Sort> sort;
    sort = SceneTableOrder::toggled(sort, SortKey::time);
    EXPECT_EQ(sort, (Sort{SortKey::time, true}));
    sort = SceneTableOrder::toggled(sort, SortKey::time);
    EXPECT_EQ(sort, (Sort{SortKey::time, false}));
    // The result is not stored, so sort is still descending by time in the next check; another
    // column starts ascending all the same.
    EXPECT_EQ(SceneTableOrder::toggled(sort, SortKey::time), std::nullopt);
    EXPECT_EQ(SceneTableOrder::toggled(sort, SortKey::note), (Sort{SortKey::note, true}));
}

// Scene numbers name the rows here; rows 2 and 4 share a time, rows 5 and 6 have none.
TEST_F(SceneTableOrderTest, ByTimeUntimedRowsFollowInTableOrderAndTiesKeepTheirOrderBothWays) {
    const std::vector<SceneCue> cues = {
        untimed(row(1, {0, 0, 0, 0}, 5)), row(2, {2, 0, 0, 0}, 2), row(3, {1, 0, 0, 0}, 3),
        untimed(row(4, {0, 0, 0, 0}, 6)), row(5, {2, 0, 0, 0}, 4), row(6, {10, 0, 0, 0}, 1),
    };
    // Scene 3 is at 1 h, 2 and 4 at 2 h, 1 at 10 h. Descending is not the ascending list reversed:
    // 2 stays before 4, and the untimed 5 and 6 stay at the end.
    EXPECT_EQ(numbers(SceneTableOrder::sortedIDs(cues, {SortKey::time, true}), cues), (std::vector{3, 2, 4, 1, 5, 6}));
    EXPECT_EQ(numbers(SceneTableOrder::sortedIDs(cues, {SortKey::time, false}), cues), (std::vector{1, 2, 4, 3, 5, 6}));
    EXPECT_EQ(numbers(SceneTableOrder::sortedIDs(cues, {SortKey::scene, false}), cues), (std::vector{6, 5, 4, 3, 2, 1}));
}

TEST_F(SceneTableOrderTest, TextsSortAsPeopleReadThem) {
    const std::vector<SceneCue> cues = {
        row(1, {}, 1, "Song 10"), row(2, {}, 2, "song 2"), row(3, {}, 3), row(4, {}, 4, "Ballad"), row(5, {}, 5, "Song 2"),
    };
    // No console name first; case ignored (rows 2 and 5 tie and keep their order); 2 before 10.
    EXPECT_EQ(numbers(SceneTableOrder::sortedIDs(cues, {SortKey::lv1, true}), cues), (std::vector{3, 4, 2, 5, 1}));
    // Row 3 has no console name and moves to the end here, unlike untimed rows, which come last in
    // both directions.
    EXPECT_EQ(numbers(SceneTableOrder::sortedIDs(cues, {SortKey::lv1, false}), cues), (std::vector{1, 2, 5, 4, 3}));
}

TEST_F(SceneTableOrderTest, ShownRowsKeepTheCapturedOrderWithNewRowsLast) {
    std::vector<SceneCue> cues = {row(1, {}, 1), row(2, {}, 2), row(3, {}, 3)};
    const std::vector<UUID> sorted = {id(3), id(1), id(2)};
    // The result holds positions in cues, not ids: id(3) is at index 2, id(1) at 0 and id(2) at 1.
    EXPECT_EQ(SceneTableOrder::displayedRows(cues, sorted), (std::vector<std::size_t>{2, 0, 1}));
    cues.erase(cues.begin());        // row 1 deleted
    cues.push_back(row(4, {}, 4));   // row 4 added
    // cues now holds rows 2, 3 and 4. Row 3 comes first at index 1, the missing row 1 is passed
    // over, row 2 follows at index 0, and row 4, unknown to the captured order, goes last.
    EXPECT_EQ(SceneTableOrder::displayedRows(cues, sorted), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(SceneTableOrder::displayedRows(cues, {}), (std::vector<std::size_t>{0, 1, 2}));
    // Drags count whole rows, halves away from zero.
    EXPECT_EQ(SceneTableOrder::dragRows(0.4 * 34, 34), 0);
    EXPECT_EQ(SceneTableOrder::dragRows(0.5 * 34, 34), 1);
    EXPECT_EQ(SceneTableOrder::dragRows(-0.5 * 34, 34), -1);
    // A row height of zero must not be divided by; a distance of 3 then counts as 3 rows.
    EXPECT_EQ(SceneTableOrder::dragRows(3, 0), 3);
}

}  // namespace
}  // namespace tickwell
