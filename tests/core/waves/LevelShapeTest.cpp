/*
 * Pins down how levels become bytes and how takes are cut, merged, erased, thinned and searched
 * for peaks. Most takes hold bytes that count upwards, so the bytes of a piece show which columns
 * it was cut from. With 25 columns per second, a column lasts 0.04 s and its index is (time -
 * start) * 25. Slicing keeps whole columns only, while the peak search also counts columns the
 * span merely touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TakeFixtures.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using namespace testkit;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The rows follow 1 + (dB + 60) / 66 * 254, rounded: 0 dB gives 1 + 230.9, so 232. Byte 0 is kept
// for the floor and below and for values that are not finite, including +inf, while a finite level
// above the top is held at 255.
TEST(LevelShapeByte, MapsTheFloorToTopRangeOntoOneTo255) {
    const struct {
        double dB;
        int byte;
    } rows[] = {
        {-60, 0}, {-59.99, 1}, {-59.87, 2}, {-50, 39}, {-20, 155}, {-6, 209}, {0, 232}, {3, 243}, {6, 255}, {100, 255},
        {-144, 0}, {-inf, 0}, {inf, 0}, {nan, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dB);
        EXPECT_EQ(LevelShape::byte(row.dB), row.byte);
    }
}

// The norm is (byte - 1) / 254, with 0 and 1 both giving 0.
TEST(LevelShapeNorm, GivesZeroForTheFloorBytesAndOneForTheTop) {
    EXPECT_EQ(LevelShape::norm(0), 0.0);
    EXPECT_EQ(LevelShape::norm(1), 0.0);
    EXPECT_EQ(LevelShape::norm(255), 1.0);
    EXPECT_DOUBLE_EQ(LevelShape::norm(128), 127.0 / 254);
}

TEST(LevelShapeNorm, DecodesEveryByteBackToWithinHalfAStepOfItsLevel) {
    for (int b = 1; b <= 255; ++b) {
        // One step is 66 / 254, about 0.26 dB, so the added 0.01 stays well within half a step. It
        // is also needed for byte 1, which decodes to exactly -60 dB, and that level encodes as 0.
        const double dB = LevelShape::floorDB + (LevelShape::topDB - LevelShape::floorDB) * LevelShape::norm(b);
        EXPECT_EQ(LevelShape::byte(dB + 0.01), b) << "byte " << b;
    }
}

// A take at 10 s, 25 columns per second, 100 columns (10 s to 14 s) whose bytes are their indices.
LevelTake hundredColumns() { return makeTake(10, 25, {ch1, ch2}, {counting(100), counting(100, 100)}); }

TEST(LevelShapeSlice, KeepsOnlyWholeColumnsInsideTheSpanWithAFreshId) {
    const LevelTake take = hundredColumns();
    const auto piece = LevelShape::slice(take, 11, 12);
    ASSERT_TRUE(piece);
    EXPECT_NE(piece->id, take.id);
    EXPECT_EQ(piece->start, 11);
    EXPECT_EQ(piece->rate, 25);
    EXPECT_EQ(piece->tracks, take.tracks);
    // 11 s is column (11 - 10) * 25 = 25 and 12 s is column 50, which is left out. The second
    // track counts from 100, so its piece starts at 125.
    EXPECT_EQ(bytesOf(*piece, 0), counting(25, 25));
    EXPECT_EQ(bytesOf(*piece, 1), counting(25, 125));

    // A column that begins before `from` is dropped, and so is one that ends after `to`.
    const auto late = LevelShape::slice(take, 10.01, 11.99);
    ASSERT_TRUE(late);
    EXPECT_DOUBLE_EQ(late->start, 10.04);
    // Column 0 starts at 10 s, before 10.01, so the piece starts with column 1 at 10.04 s. 11.99 s
    // lies inside column 49, so column 48 is the last one: bytes 1 to 48.
    const Bytes first49 = counting(49);
    EXPECT_EQ(bytesOf(*late, 0), Bytes(first49.begin() + 1, first49.end()));
}

TEST(LevelShapeSlice, GivesNoneForSpansWithoutAWholeColumn) {
    const LevelTake take = hundredColumns();
    // 11.01 to 11.05 runs from column position 25.25 to 26.25, which holds no whole column. The
    // first two spans only touch the take's ends; the others are reversed, infinite on one side or
    // not a number.
    const double spans[][2] = {{0, 10}, {14, 20}, {11.01, 11.05}, {12, 11}, {-inf, -1}, {20, inf}, {11, nan}};
    for (const auto& span : spans) {
        SCOPED_TRACE(testing::Message() << span[0] << "..." << span[1]);
        EXPECT_FALSE(LevelShape::slice(take, span[0], span[1]));
    }
    EXPECT_FALSE(LevelShape::slice(makeTake(0, 25, {}, {}), 0, 100));
}

TEST(LevelShapeSlice, CopiesTheWholeTakeForAnUnboundedSpan) {
    const LevelTake take = hundredColumns();
    const auto all = LevelShape::slice(take, -inf, inf);
    ASSERT_TRUE(all);
    // The start is the take's own, not the infinite bound.
    EXPECT_EQ(all->start, 10);
    EXPECT_EQ(all->data, take.data);
}

TEST(LevelShapeMerge, ReturnsTheListUnchangedAndUnsortedForANewTakeWithoutColumns) {
    // The list is out of order on purpose, so a sort would show. The two new takes are empty in
    // different ways: one track without bytes, then no tracks at all.
    const std::vector<LevelTake> list{makeTake(20, 25, {ch1}, {counting(5)}), makeTake(10, 25, {ch1}, {counting(5)})};
    EXPECT_EQ(LevelShape::merge(list, makeTake(12, 25, {ch1}, {{}})), list);
    EXPECT_EQ(LevelShape::merge(list, makeTake(12, 25, {}, {})), list);
}

TEST(LevelShapeMerge, CutsTheNewSpanOutOfOlderTakesForEveryStripAndSortsByStart) {
    const LevelTake late = makeTake(30, 25, {ch1}, {counting(25)});
    const LevelTake older = makeTake(10, 25, {ch1}, {counting(100)});  // 10 s ... 14 s
    const LevelTake newTake = makeTake(11, 25, {ch2}, {Bytes(50, 7)});  // 11 s ... 13 s, another strip
    // The new take spans 11 s to 13 s, columns 25 to 74 of the older one, which splits into 0 to
    // 24 and 75 to 99. It is cut although the new take holds a different strip. Both remnants need
    // ids of their own, or two takes in the list would share one.
    const auto merged = LevelShape::merge({late, older}, newTake);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].start, 10);
    EXPECT_EQ(bytesOf(merged[0], 0), counting(25));
    EXPECT_EQ(merged[1], newTake);
    EXPECT_EQ(merged[2].start, 13);
    EXPECT_EQ(bytesOf(merged[2], 0), counting(25, 75));
    EXPECT_EQ(merged[3], late);
    EXPECT_NE(merged[0].id, older.id);
    EXPECT_NE(merged[2].id, older.id);
    EXPECT_NE(merged[0].id, merged[2].id);
}

// Spans are half-open: 25 columns from 10 s end exactly at 11 s, where the new take begins, so
// nothing overlaps.
TEST(LevelShapeMerge, KeepsTakesThatOnlyTouchTheNewOneWhole) {
    const LevelTake before = makeTake(10, 25, {ch1}, {counting(25)});  // ends at 11 s
    const LevelTake after = makeTake(12, 25, {ch1}, {counting(25)});
    const auto merged = LevelShape::merge({after, before}, makeTake(11, 25, {ch1}, {counting(25)}));
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], before);
    EXPECT_EQ(merged[2], after);
}

// The covered take, 11 s to 11.4 s, lies inside 10 s to 14 s and leaves no piece. The two takes at
// 5 s overlap each other, yet both stay: only the new take cuts.
TEST(LevelShapeMerge, ReplacesACoveredTakeAndKeepsEqualStartsInTheirOrder) {
    const LevelTake covered = makeTake(11, 25, {ch1}, {counting(10)});
    const LevelTake first = makeTake(5, 25, {ch1}, {counting(3)});
    const LevelTake second = makeTake(5, 25, {ch2}, {counting(3)});
    const LevelTake newTake = makeTake(10, 25, {ch1}, {counting(100)});
    EXPECT_EQ(LevelShape::merge({covered, first, second}, newTake), (std::vector<LevelTake>{first, second, newTake}));
}

TEST(LevelShapeErase, RemovesCoveredTakesSplitsCutTakesAndKeepsTheOrder) {
    const LevelTake a = makeTake(20, 25, {ch1}, {counting(100)});  // 20 ... 24 s
    const LevelTake b = makeTake(10, 25, {ch1}, {counting(25)});   // 10 ... 11 s: covered
    const LevelTake c = makeTake(0, 25, {ch1}, {counting(25)});    // 0 ... 1 s: untouched
    // Unlike merging, erasing does not sort: the remnant at 22 s stays ahead of the take at 0 s.
    // It keeps columns 50 to 99, as (22 - 20) * 25 = 50.
    const auto erased = LevelShape::erase({a, b, c}, 9, 22);
    ASSERT_EQ(erased.size(), 2u);
    EXPECT_EQ(erased[0].start, 22);
    EXPECT_EQ(bytesOf(erased[0], 0), counting(50, 50));
    EXPECT_NE(erased[0].id, a.id);
    EXPECT_EQ(erased[1], c);

    const auto split = LevelShape::erase({c, a}, 21, 22);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0], c);
    EXPECT_EQ(split[1].start, 20);
    EXPECT_EQ(bytesOf(split[1], 0), counting(25));
    EXPECT_EQ(split[2].start, 22);
    EXPECT_EQ(bytesOf(split[2], 0), counting(50, 50));

    EXPECT_TRUE(LevelShape::erase({}, 0, 10).empty());
    // The span begins where the take ends, so the take comes back unchanged.
    EXPECT_EQ(LevelShape::erase({a}, 24, 30), std::vector<LevelTake>{a});
}

TEST(LevelShapeDropSilent, KeepsOnlyStripsWithALevelAndSharesTheirBytes) {
    // A single byte above 0 is enough to keep a strip.
    const LevelTake take = makeTake(3, 50, {ch1, ch2, group1}, {Bytes{0, 0, 0}, Bytes{0, 9, 0}, Bytes{0, 0, 0}});
    const LevelTake kept = LevelShape::dropSilent(take);
    EXPECT_EQ(kept.id, take.id);
    EXPECT_EQ(kept.start, 3);
    EXPECT_EQ(kept.rate, 50);
    EXPECT_EQ(kept.tracks, std::vector<FaderTrack>{ch2});
    // Comparing addresses, not contents, shows that the bytes are shared and not copied.
    EXPECT_EQ(kept.data.at(0).bytes().data(), take.data[1].bytes().data());

    const LevelTake silent = LevelShape::dropSilent(makeTake(3, 50, {ch1, ch2}, {Bytes(4, 0), Bytes(4, 0)}));
    EXPECT_TRUE(silent.tracks.empty());
    EXPECT_TRUE(silent.data.empty());
    EXPECT_EQ(silent.count(), 0u);
}

TEST(LevelShapePeak, GivesTheHighestNormOfTheStripOverEveryTouchingColumn) {
    // 25 columns per second from 10 s; column i holds i on ch1 and 200 - i on ch2.
    Bytes falling(100);
    for (std::size_t i = 0; i < falling.size(); ++i) falling[i] = static_cast<std::uint8_t>(200 - i);
    const std::vector<LevelTake> takes{makeTake(10, 25, {ch1, ch2}, {counting(100), falling})};

    // The span touches columns 25 to 49; column 50 begins at 12 s and does not count. On the
    // falling strip the highest byte is the first one, 200 - 25 = 175.
    EXPECT_EQ(LevelShape::peak(takes, ch1, 11, 12), LevelShape::norm(49));
    EXPECT_EQ(LevelShape::peak(takes, ch2, 11, 12), LevelShape::norm(175));
    // The columns that a span only partly covers count: 11.01 ... 11.05 touches columns 25 and 26.
    EXPECT_EQ(LevelShape::peak(takes, ch1, 11.01, 11.05), LevelShape::norm(26));
    // A span narrower than one column still reads that column.
    EXPECT_EQ(LevelShape::peak(takes, ch1, 11.001, 11.002), LevelShape::norm(25));
    EXPECT_EQ(LevelShape::peak(takes, ch1, 0, 100), LevelShape::norm(99));
}

// No result means that no column of the strip lies in the span; 0.0 means that there are columns
// and all are silent. Callers have to tell the two apart.
TEST(LevelShapePeak, GivesNoneWithoutTheStripAndZeroForSilence) {
    const std::vector<LevelTake> takes{makeTake(10, 25, {ch1, ch2}, {Bytes(100, 0), counting(100)})};
    EXPECT_FALSE(LevelShape::peak(takes, group1, 10, 14));
    EXPECT_FALSE(LevelShape::peak(takes, ch2Pan, 10, 14));  // the pan is not its strip
    EXPECT_FALSE(LevelShape::peak(takes, ch1, 14, 20));
    EXPECT_FALSE(LevelShape::peak(takes, ch1, 0, 10));
    EXPECT_FALSE(LevelShape::peak({}, ch1, 0, 10));
    EXPECT_EQ(LevelShape::peak(takes, ch1, 10, 14), 0.0);
}

TEST(LevelShapePeak, TakesTheHigherOfOverlappingTakesAndTheFirstMatchingTrackOfEach) {
    // The second take lasts from 10.5 s to 10.7 s, 10 columns at 50 per second. Its 250 sits on a
    // repeated ch1 track and is passed over, and the 255 at 30 s lies outside both spans. So 90
    // wins up to 11 s, and 40 up to 10.4 s, before the second take starts.
    const std::vector<LevelTake> takes{
        makeTake(10, 25, {ch1}, {Bytes(25, 40)}),
        makeTake(10.5, 50, {ch1, ch1}, {Bytes(10, 90), Bytes(10, 250)}),
        makeTake(30, 25, {ch1}, {Bytes(25, 255)}),
    };
    EXPECT_EQ(LevelShape::peak(takes, ch1, 10, 11), LevelShape::norm(90));
    EXPECT_EQ(LevelShape::peak(takes, ch1, 10, 10.4), LevelShape::norm(40));
}

}  // namespace
}  // namespace tickwell
