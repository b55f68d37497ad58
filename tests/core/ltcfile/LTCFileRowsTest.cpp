/*
 * Checks the rules for a list of LTC file rows: which start times exist at a rate, which rows
 * overlap, where a new row can start, and how its file is named. Times of day are spans of a start
 * and a length in seconds on a 24-hour circle, so a span may run past midnight. Names are built
 * from free text and must come out as one directory entry within the length limit.
 */
#include <gtest/gtest.h>

#include "ltcfile/LTCFile.hpp"

namespace tickwell {
namespace {

using Spans = std::vector<LTCFile::Span>;
using Indices = std::set<std::size_t>;

constexpr double hour = 3600;

TEST(LTCFileRows, StartIsValidOnlyWhereTheRateHasThatFrame) {
    struct Row {
        Timecode tc;
        FrameRate rate;
        bool valid;
    };
    // Drop-frame skips frames 0 and 1 at the start of each minute except minutes divisible by ten.
    // So 00:01:00:00 does not exist at 29.97 DF, but 00:10:00:00 and 00:01:00:02 do, and plain
    // 29.97 has them all.
    const Row rows[] = {
        {{0, 1, 0, 0}, FrameRate::fps2997df, false},  {{0, 1, 0, 1}, FrameRate::fps2997df, false},
        {{0, 10, 0, 0}, FrameRate::fps2997df, true},  {{0, 1, 0, 2}, FrameRate::fps2997df, true},
        {{0, 1, 1, 0}, FrameRate::fps2997df, true},   {{0, 1, 0, 0}, FrameRate::fps2997, true},
        {{1, 0, 0, 25}, FrameRate::fps25, false},     {{1, 0, 0, 24}, FrameRate::fps25, true},
        {{1, 0, 0, 24}, FrameRate::fps23976, false},  {{1, 0, 0, 29}, FrameRate::fps30, true},
        {{24, 0, 0, 0}, FrameRate::fps25, false},     {{23, 60, 0, 0}, FrameRate::fps25, false},
        {{23, 59, 60, 0}, FrameRate::fps25, false},   {{23, 59, 59, 24}, FrameRate::fps25, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LTCFile::isValid(row.tc, row.rate), row.valid) << row.tc.text(false) << " at " << row.rate.label();
    }
}

TEST(LTCFileRows, OverlapContinuesPastMidnightAndIgnoresTouchingEnds) {
    struct Row {
        const char* what;
        Spans spans;
        Indices overlapping;
    };
    // A span's end is exclusive: 01:00 for 300 seconds ends at 3900, where the next may start. The
    // first pair meets because 23:58 plus five minutes is 00:03, one minute after the other row
    // starts. In the fourth row the last span starts one second before its neighbour ends.
    const Row rows[] = {
        {"23:58 for 5:00 runs into 00:02", {{23 * hour + 58 * 60, 300}, {2 * 60, 300}}, {0, 1}},
        {"touching ends", {{hour, 300}, {hour + 300, 300}}, {}},
        {"touching at midnight", {{23 * hour + 55 * 60, 300}, {0, 300}}, {}},
        {"only the pair that meets", {{hour, 300}, {2 * hour, 600}, {2 * hour + 599, 10}}, {1, 2}},
        {"one inside another", {{hour, 3 * hour}, {2 * hour, 60}}, {0, 1}},
        {"a start past one day is taken mod 24 hours", {{hour + 86400, 60}, {hour + 30, 60}}, {0, 1}},
        {"nothing to compare", {{hour, 60}}, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(LTCFile::overlapping(row.spans), row.overlapping) << row.what;
}

TEST(LTCFileRows, NextFreeStartTriesFullHoursThenHalfHours) {
    // The search begins at 01:00, not at midnight.
    EXPECT_EQ(LTCFile::nextFreeStart({}, 300), hour);
    EXPECT_EQ(LTCFile::nextFreeStart({{hour, 300}}, 300), 2 * hour);

    Spans everyHour;
    // With each full hour taken for five minutes, the first half hour tried is 01:30, or 5400
    // seconds.
    for (int h = 0; h < 24; ++h) everyHour.push_back({h * hour, 300});
    EXPECT_EQ(LTCFile::nextFreeStart(everyHour, 300), hour + 1800);
    // Rows at 01:00 ... 22:00, and one from 22:30 over midnight to 00:30 that takes 23:00 and 00:00.
    Spans overMidnight{{22 * hour + 1800, 2 * hour}};
    for (int h = 1; h <= 22; ++h) overMidnight.push_back({h * hour, 300});
    EXPECT_EQ(LTCFile::nextFreeStart(overMidnight, 300), hour + 1800);
    // A length that collides everywhere.
    EXPECT_EQ(LTCFile::nextFreeStart({{0, 86400}}, 60), std::nullopt);
    // 00:00 is the last full hour tried.
    Spans allButMidnight;
    // Midnight comes after 23:00 but still before 01:30, so a free 00:00 wins over the half hours.
    for (int h = 1; h < 24; ++h) allButMidnight.push_back({h * hour, 300});
    EXPECT_EQ(LTCFile::nextFreeStart(allButMidnight, 300), 0.0);
}

TEST(LTCFileName, BuildsNameStartAndRateIntoAWavName) {
    struct Row {
        std::string name;
        std::string start;
        FrameRate rate;
        std::string file;
    };
    // Slashes, backslashes and colons become hyphens, control characters are dropped, outer blanks
    // are trimmed, and a name with nothing left becomes "LTC". A start that cannot be read, such
    // as the seven digits "1000000", is written as zeros. The literal is split after \x7F and \x85
    // because a hex escape would otherwise swallow the D or E that follows.
    const Row rows[] = {
        {"Song 1", "01:00:00:00", FrameRate::fps25, "Song 1 LTC 01-00-00-00 25fps.wav"},
        {"Finale", "02:30:00:00", FrameRate::fps2997df, "Finale LTC 02-30-00-00 29.97 DFfps.wav"},
        {"Intro/Outro: A\\B", "1000000", FrameRate::fps23976, "Intro-Outro- A-B LTC 00-00-00-00 23.976fps.wav"},
        {"   ", "01000000", FrameRate::fps24, "LTC LTC 01-00-00-00 24fps.wav"},
        {" \tBand\t ", "nonsense", FrameRate::fps30, "Band LTC 00-00-00-00 30fps.wav"},
        {"A\nB\rC\x7F" "D\xC2\x85" "E\x01", "01:00:00:00", FrameRate::fps25, "ABCDE LTC 01-00-00-00 25fps.wav"},
        {"\n\t", "01:00:00:00", FrameRate::fps25, "LTC LTC 01-00-00-00 25fps.wav"},
        {"Été ü", "01:00:00:00", FrameRate::fps25, "Été ü LTC 01-00-00-00 25fps.wav"},
    };
    for (const Row& row : rows) EXPECT_EQ(LTCFile::fileName(row.name, row.start, row.rate), row.file);
}

TEST(LTCFileName, CutsLongNamesOnWholeCharactersToFitOneDirectoryEntry) {
    std::string name;
    for (int i = 0; i < 200; ++i) name += "é";  // two bytes each
    const std::string file = LTCFile::fileName(name, "01:00:00:00", FrameRate::fps2997df);
    EXPECT_LE(file.size() + 4, 255u);  // four bytes to spare, as files made before were cut
    // The suffix takes 32 bytes, which leaves 251 - 32 = 219 for the name. Two-byte characters
    // fill 218 of them, so the file name has 250 bytes and the sum is 254.
    EXPECT_GE(file.size() + 4, 254u);
    const std::string suffix = " LTC 01-00-00-00 29.97 DFfps.wav";
    ASSERT_TRUE(file.ends_with(suffix));
    const std::string kept = file.substr(0, file.size() - suffix.size());
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(kept, name.substr(0, kept.size()));

    // A cut that ends on a space leaves none before " LTC".
    std::string spaced(300, 'a');
    // The suffix has 26 bytes, so the budget is 225 and the space sits on the last byte that would
    // be kept.
    const std::size_t budget = 251 - std::string(" LTC 01-00-00-00 25fps.wav").size();
    spaced[budget - 1] = ' ';
    EXPECT_EQ(LTCFile::fileName(spaced, "01:00:00:00", FrameRate::fps25),
              std::string(budget - 1, 'a') + " LTC 01-00-00-00 25fps.wav");
}

}  // namespace
}  // namespace tickwell
