/*
 * Checks the song list and its settings without making any files: what is stored and restored,
 * which values are refused, where new rows start and when a run may begin. A maker reads its store
 * when it is built, so a test writes to the store first, builds a maker and looks at what it made
 * of it; a second maker over the same store shows what was saved. Changes are stored as they are
 * made, while the signal that reports them waits for the event loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "QtEvents.hpp"
#include "MakerSettings.hpp"
#include "app/LTCFileMaker.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

using Column = LTCFileMaker::Column;

// A maker over a settings store of its own.
struct LTCFileMakerOverAStore : ::testing::Test, testkit::MakerSettings {

    // Stores the bytes as they are, so that a test can also store text that is not a valid list.
    // It has no effect on a maker already built.
    void storeRows(const std::string& json) { d.set("ltcFileRows", UserDefaults::Data(json.begin(), json.end())); }

    // A maker over stored rows "Song 1", "Song 2", ... of these starts and lengths, at `rate`.
    std::unique_ptr<LTCFileMaker> makerWith(const std::vector<std::pair<std::string, std::string>>& rows,
                                            FrameRate rate = FrameRate::fps25) {
        std::vector<LTCFileRow> stored;
        for (const auto& [start, length] : rows) {
            // The number comes from the rows stored so far, so the first is Song 1.
            stored.push_back({UUID::random(), "Song " + std::to_string(stored.size() + 1), start, length});
        }
        storeRows(nlohmann::ordered_json(stored).dump());
        // The rate is stored by its label, the form in which a maker reads it.
        d.set("ltcFileRate", std::string(rate.label()));
        return std::make_unique<LTCFileMaker>(d);
    }
};

TEST_F(LTCFileMakerOverAStore, FirstLaunchHasOneSongAtOneHourAndTheDefaultSettings) {
    LTCFileMaker maker(d);
    ASSERT_EQ(maker.rows().size(), 1u);
    EXPECT_EQ(maker.rows()[0].name, "Song 1");
    EXPECT_EQ(maker.rows()[0].start, "01:00:00:00");
    EXPECT_EQ(maker.rows()[0].length, "5:00");
    EXPECT_EQ(maker.rate(), FrameRate::fps25);
    EXPECT_EQ(maker.sampleRate(), 48000);
    EXPECT_EQ(maker.level(), -18);
    EXPECT_FALSE(maker.running());
    EXPECT_EQ(maker.progress(), 0);
    EXPECT_TRUE(maker.results().empty());
    EXPECT_EQ(maker.notice(), std::nullopt);
    // The colons of the start become dashes in the file name.
    EXPECT_EQ(maker.fileName(maker.rows()[0]), "Song 1 LTC 01-00-00-00 25fps.wav");

    LanguageFlag::shared().switchTo(true, false);
    LTCFileMaker estonian(d);
    LanguageFlag::shared().switchTo(false, false);
    // The name is picked when the maker is built, so switching the language back does not change
    // it.
    EXPECT_EQ(estonian.rows()[0].name, "Lugu 1");
}

TEST_F(LTCFileMakerOverAStore, RestoresWhatItSaved) {
    {
        // This maker is gone before the next is built, so what the second one shows can only come
        // from the store.
        LTCFileMaker maker(d);
        maker.addRow();
        maker.setField(maker.rows()[1].id, Column::name, "Encore");
        maker.setRate(FrameRate::fps2997df);
        maker.setSampleRate(96000);
        maker.setLevel(-6);
    }
    const auto stored = d.json("ltcFileRows");
    ASSERT_TRUE(stored);
    // The label has a decimal comma, whatever the language.
    EXPECT_EQ(d.text("ltcFileRate"), "29,97 DF");
    EXPECT_EQ(d.integer("ltcFileSampleRate"), 96000);
    EXPECT_EQ(d.real("ltcFileLevel"), -6.0);

    LTCFileMaker again(d);
    ASSERT_EQ(again.rows().size(), 2u);
    EXPECT_EQ(again.rows()[1].name, "Encore");
    // The added row took the next hour after the first song's 01:00:00:00.
    EXPECT_EQ(again.rows()[1].start, "02:00:00:00");
    EXPECT_EQ(again.rate(), FrameRate::fps2997df);
    EXPECT_EQ(again.sampleRate(), 96000);
    EXPECT_EQ(again.level(), -6);
}

TEST_F(LTCFileMakerOverAStore, StoresTheRowsAsAJsonArrayInFieldOrder) {
    LTCFileMaker maker(d);
    maker.setField(maker.rows()[0].id, Column::name, "Intro");
    const auto data = d.object("ltcFileRows");
    // The list is stored as raw bytes, not as a string, so the type is checked before the bytes
    // are taken out.
    ASSERT_TRUE(data && std::holds_alternative<UserDefaults::Data>(*data));
    const auto& bytes = std::get<UserDefaults::Data>(*data);
    const std::string text(bytes.begin(), bytes.end());
    // Compared as text and not as parsed JSON, since parsing would hide a change in the order of
    // the fields or in the spacing.
    EXPECT_EQ(text, R"([{"id":")" + maker.rows()[0].id.text() + R"(","name":"Intro","start":"01:00:00:00","length":"5:00"}])");
}

TEST_F(LTCFileMakerOverAStore, ReadsStoredRowsWholeOrNotAtAll) {
    storeRows("[]");
    // An empty list is a valid one and stays empty; the first-launch song is not put back.
    EXPECT_TRUE(LTCFileMaker(d).rows().empty());

    // The second row has no length. That makes the whole list unreadable: A is not kept, and the
    // default Song 1 takes its place.
    storeRows(R"([{"id":"0B4C3F0E-7D3A-4E43-9A51-2C1E0A9F6B11","name":"A","start":"01:00:00:00","length":"5:00"},
                  {"id":"1B4C3F0E-7D3A-4E43-9A51-2C1E0A9F6B11","name":"B","start":"02:00:00:00"}])");
    const LTCFileMaker broken(d);
    ASSERT_EQ(broken.rows().size(), 1u);
    EXPECT_EQ(broken.rows()[0].name, "Song 1");

    storeRows("not json");
    EXPECT_EQ(LTCFileMaker(d).rows().size(), 1u);
}

TEST_F(LTCFileMakerOverAStore, ReadsTheRateByItsLabelOnly) {
    // With a decimal point, 29.97 is no label and gives the default 25, as does an empty string.
    const std::pair<std::string, FrameRate> rows[] = {
        {"29,97 DF", FrameRate::fps2997df}, {"23,976", FrameRate::fps23976}, {"29.97", FrameRate::fps25}, {"", FrameRate::fps25}};
    for (const auto& [label, rate] : rows) {
        d.set("ltcFileRate", label);
        EXPECT_EQ(LTCFileMaker(d).rate(), rate) << label;
    }
    // A number is not taken for a label, even where a rate of that number exists.
    d.set("ltcFileRate", std::int64_t{30});
    EXPECT_EQ(LTCFileMaker(d).rate(), FrameRate::fps25);
}

TEST_F(LTCFileMakerOverAStore, ReplacesAStoredSampleRateOrLevelThatTheWriterCannotUse) {
    // Only an integer that is a usable rate is kept: 44100 and 96000 come back as stored, while 0
    // and 22050 give 48000, and so does 96000 stored as text.
    const std::pair<UserDefaults::Value, int> sampleRates[] = {
        {std::int64_t{44100}, 44100}, {std::int64_t{96000}, 96000}, {std::int64_t{0}, 48000},
        {std::int64_t{22050}, 48000}, {std::int64_t{-48000}, 48000}, {std::int64_t{4'294'967'296 + 48000}, 48000},
        {48000.0, 48000},             {std::string("96000"), 48000},
    };
    for (const auto& [stored, expected] : sampleRates) {
        d.set("ltcFileSampleRate", stored);
        EXPECT_EQ(LTCFileMaker(d).sampleRate(), expected);
    }
    // Here a real or an integer will do. 0 is the highest level kept, so 0.5 already falls back to
    // -18, as do text and both infinities.
    const std::pair<UserDefaults::Value, double> levels[] = {
        {-6.0, -6}, {std::int64_t{-12}, -12}, {0.0, 0}, {3.0, -18}, {0.5, -18}, {std::string("-6"), -18},
        {std::numeric_limits<double>::infinity(), -18}, {-std::numeric_limits<double>::infinity(), -18},
    };
    for (const auto& [stored, expected] : levels) {
        d.set("ltcFileLevel", stored);
        EXPECT_EQ(LTCFileMaker(d).level(), expected);
    }
}

TEST_F(LTCFileMakerOverAStore, SettersRefuseValuesTheWriterCannotUse) {
    LTCFileMaker maker(d);
    maker.setSampleRate(12345);
    maker.setLevel(6);
    // NaN compares false with any number, so a test for "too high" alone would let it in.
    maker.setLevel(std::nan(""));
    EXPECT_EQ(maker.sampleRate(), 48000);
    EXPECT_EQ(maker.level(), -18);
}

TEST(LTCFileMakerLength, ReadsSecondsMinutesAndHours) {
    // Up to three parts, each worth 60 of the next: 1:75 is 60 + 75 = 135 s, so a part may exceed
    // 59. The total has to be above 0 and at most 24 hours, or 86400 s; 24:00:01 is refused. A
    // sign is read, so +5 and -0 pass, but a negative part does not, nor do empty parts or spaces.
    const std::pair<std::string, std::optional<double>> rows[] = {
        {"90", 90},           {"1:30", 90},           {"1:00:00", 3600},     {"1:75", 135},
        {"24:00:00", 86400},  {"+5", 5},              {"0:-0:7", 7},         {"000001", 1},
        {"0:00", std::nullopt}, {"0", std::nullopt},  {"1::0", std::nullopt}, {" 5:00", std::nullopt},
        {"1:2:3:4", std::nullopt}, {"1234567", std::nullopt}, {"24:00:01", std::nullopt}, {"", std::nullopt},
        {"-5", std::nullopt}, {"1:-1", std::nullopt}, {"5.5", std::nullopt}, {"+", std::nullopt},
        {"1:", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [text, seconds] : rows) EXPECT_EQ(LTCFileMaker::lengthSeconds(text), seconds) << '"' << text << '"';
}

TEST_F(LTCFileMakerOverAStore, AddsRowsAtTheNextFreeHourAsLongAsTheLastRow) {
    storeRows("[]");
    LTCFileMaker maker(d);
    maker.addRow();
    ASSERT_EQ(maker.rows().size(), 1u);
    EXPECT_EQ(maker.rows()[0].name, "Song 1");
    EXPECT_EQ(maker.rows()[0].start, "01:00:00:00");
    EXPECT_EQ(maker.rows()[0].length, "5:00");

    // From 01:00 this song now lasts until 02:30, so the next whole hour that is free is 03:00.
    maker.setField(maker.rows()[0].id, Column::length, "1:30:00");
    maker.addRow();
    EXPECT_EQ(maker.rows()[1].name, "Song 2");
    EXPECT_EQ(maker.rows()[1].start, "03:00:00:00");  // 02:00 is inside the first row
    EXPECT_EQ(maker.rows()[1].length, "1:30:00");

    std::vector<std::pair<std::string, std::string>> everyHour;
    // A song at each of the 24 whole hours leaves no hour free for one more.
    for (int h = 0; h < 24; ++h) {
        std::string start = std::to_string(h);
        if (h < 10) start.insert(0, 1, '0');
        everyHour.push_back({start + ":00:00:00", "5:00"});
    }
    const auto full = makerWith(everyHour);
    full->addRow();
    // With no whole hour left the search goes on at the half hours, again from 01 and not from 00.
    // The song at 01:00 ends at 01:05, so 01:30 is free.
    EXPECT_EQ(full->rows().back().start, "01:30:00:00");
    EXPECT_EQ(full->rows().back().name, "Song 25");
}

TEST_F(LTCFileMakerOverAStore, MarksRowsThatOverlapAcrossMidnight) {
    const auto maker =
        makerWith({{"23:58:00:00", "5:00"}, {"00:02:00:00", "5:00"}, {"10:00:00:00", "5:00"}, {"10:05:00:00", "bad"}});
    // The length "bad" gives the fourth row no span, so it is left out here and cannot overlap
    // anything.
    EXPECT_EQ(maker->spans().size(), 3u);
    // The first song runs 5 minutes from 23:58, past midnight to 00:03, and so covers the second
    // one's start at 00:02.
    EXPECT_EQ(maker->overlaps(), (std::set<UUID>{maker->rows()[0].id, maker->rows()[1].id}));
    // Starting exactly where the first song ends is no overlap.
    maker->setField(maker->rows()[1].id, Column::start, "00:03:00:00");
    EXPECT_TRUE(maker->overlaps().empty());
}

TEST_F(LTCFileMakerOverAStore, KeepsLengthsInsideTheHeaderSizesOfTheSampleRate) {
    LTCFileMaker maker(d);
    EXPECT_EQ(maker.maxHours(), 8);
    // 8:17:04 is 29,824 s; at 48000 samples of 3 bytes that is 4,294,656,000 bytes, close under
    // the 4,294,967,295 that a 32-bit size can hold. One second more is refused.
    maker.setField(maker.rows()[0].id, Column::length, "8:17:04");
    EXPECT_TRUE(maker.lengthFits(maker.rows()[0]));
    EXPECT_TRUE(maker.canCreate());
    maker.setField(maker.rows()[0].id, Column::length, "8:17:05");
    EXPECT_FALSE(maker.lengthFits(maker.rows()[0]));
    EXPECT_FALSE(maker.canCreate());
    // A lower sample rate takes fewer bytes a second, so the length just refused fits without
    // being edited.
    maker.setSampleRate(44100);
    EXPECT_EQ(maker.maxHours(), 9);
    EXPECT_TRUE(maker.canCreate());
    maker.setSampleRate(96000);
    // Twice the bytes a second of 48000, so half the time: a little over 4 hours, given in whole
    // hours.
    EXPECT_EQ(maker.maxHours(), 4);
}

TEST_F(LTCFileMakerOverAStore, CanCreateOnlyAValidListWithoutOverlaps) {
    struct Row {
        const char* what;
        FrameRate rate;
        std::vector<std::pair<std::string, std::string>> rows;
        bool can;
    };
    // At 25 fps the frames run from 0 to 24. Drop-frame time leaves out frames 0 and 1 of each
    // minute except every tenth, so 01:01:00:00 does not exist but 01:10:00:00 does. A song of one
    // hour from 01:00 ends as the next begins; one second more overlaps it.
    const Row rows[] = {
        {"two songs", FrameRate::fps25, {{"01:00:00:00", "5:00"}, {"02:00:00:00", "5:00"}}, true},
        {"empty list", FrameRate::fps25, {}, false},
        {"start not a time", FrameRate::fps25, {{"01:00", "5:00"}, {"soon", "5:00"}}, false},
        {"frame 25 at 25 fps", FrameRate::fps25, {{"01:00:00:25", "5:00"}}, false},
        {"dropped label", FrameRate::fps2997df, {{"01:01:00:00", "5:00"}}, false},
        {"kept label", FrameRate::fps2997df, {{"01:10:00:00", "5:00"}}, true},
        {"length not a length", FrameRate::fps25, {{"01:00:00:00", "five"}}, false},
        {"overlap", FrameRate::fps25, {{"01:00:00:00", "1:00:01"}, {"02:00:00:00", "5:00"}}, false},
        {"touching", FrameRate::fps25, {{"01:00:00:00", "1:00:00"}, {"02:00:00:00", "5:00"}}, true},
    };
    for (const Row& row : rows) EXPECT_EQ(makerWith(row.rows, row.rate)->canCreate(), row.can) << row.what;
}

TEST_F(LTCFileMakerOverAStore, CellEditsSaveOnlyRealChanges) {
    LTCFileMaker maker(d);
    const UUID id = maker.rows()[0].id;
    EXPECT_EQ(maker.field(id, Column::start), "01:00:00:00");
    // An id that is not in the list reads as an empty field.
    EXPECT_EQ(maker.field(UUID::random(), Column::name), "");

    d.set("ltcFileRows", std::string("untouched"));  // shows whether the list was saved again
    maker.setField(id, Column::name, "Song 1");
    maker.setField(UUID::random(), Column::name, "Nobody");
    // Each kind of line break is tried, the last three being U+0085, U+2028 and U+2029 in UTF-8.
    // The B stands in a literal of its own because it is a hex digit and would be read as part of
    // the escape before it. The event loop does not run in this test, so no paste follows from
    // these edits.
    for (const char* pasted : {"A\nB", "A\rB", "A\vB", "A\fB", "A\xC2\x85" "B", "A\xE2\x80\xA8" "B", "A\xE2\x80\xA9" "B"}) {
        maker.setField(id, Column::name, pasted);
    }
    EXPECT_EQ(maker.rows()[0].name, "Song 1");
    EXPECT_EQ(d.text("ltcFileRows"), "untouched");

    maker.setField(id, Column::name, "Finale");
    EXPECT_EQ(maker.field(id, Column::name), "Finale");
    // A real change writes the list at once, over the marker string.
    EXPECT_NE(d.text("ltcFileRows"), "untouched");
}

TEST_F(LTCFileMakerOverAStore, RemovesRowsAfterEndingTheEdit) {
    LTCFileMaker maker(d);
    maker.addRow();
    maker.addRow();
    std::vector<std::string> order;
    // Kept as an id, since the row's index changes when the one above it goes.
    const UUID edited = maker.rows()[1].id;
    // A pending cell edit is committed when editing ends, before the rows go.
    maker.setPrompts({.endEditing = [&] {
        order.push_back("end editing");
        maker.setField(edited, Column::name, "Committed");
    }});
    maker.removeRow(maker.rows()[0].id);
    ASSERT_EQ(maker.rows().size(), 2u);
    // The edited row has moved up to index 0 with the name set during the removal, so neither
    // change undid the other.
    EXPECT_EQ(maker.rows()[0].name, "Committed");
    EXPECT_EQ(order.size(), 1u);

    // The unknown id is passed over; the known one is still removed.
    maker.removeRows({maker.rows()[1].id, UUID::random()});
    ASSERT_EQ(maker.rows().size(), 1u);
    EXPECT_EQ(maker.rows()[0].id, edited);
    EXPECT_EQ(LTCFileMaker(d).rows(), maker.rows());
}

TEST_F(LTCFileMakerOverAStore, ReportsChangedGroupsOncePerEventLoopTurn) {
    LTCFileMaker maker(d);
    std::vector<LTCFileMaker::Groups> seen;
    QObject::connect(&maker, &LTCFileMaker::changed, [&](LTCFileMaker::Groups groups) { seen.push_back(groups); });
    maker.addRow();
    maker.setRate(FrameRate::fps30);
    // The same rate again changes nothing. The two real changes before it are of different groups,
    // and one signal carries both.
    maker.setRate(FrameRate::fps30);
    testkit::drainEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], LTCFileMaker::Group::rows | LTCFileMaker::Group::settings);
    // Setting the name a row already has is no change, so no second signal comes.
    maker.setField(maker.rows()[0].id, Column::name, maker.rows()[0].name);
    testkit::drainEvents();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LTCFileMakerOverAStore, SharedMakerIsOneObject) {
    // Compares addresses: equal settings in two separate makers would not be enough.
    EXPECT_EQ(&LTCFileMaker::shared(), &LTCFileMaker::shared());
}

}  // namespace
}  // namespace tickwell
