/*
 * These tests drive a builder that collects level columns one at a time and hands them out as a
 * take. Columns come in either by appending at the end, or in two steps: place turns a time into a
 * column index or refuses it, and put then writes one level per track at that index. place may
 * itself lengthen the builder, so the tests check the count between the two steps as well as the
 * finished bytes. The last test joins the steps into a recording loop that starts a new builder
 * whenever a time is refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "TakeFixtures.hpp"
#include "waves/LevelShape.hpp"
#include "waves/LevelTakeBuilder.hpp"

namespace tickwell {
namespace {

using namespace testkit;

// Column c holds c on the first track and 100 + c on the second.
LevelTakeBuilder tenColumns() {
    LevelTakeBuilder builder(100, {ch1, ch2}, 25);
    // 100 + c is an int, so the braces would not compile without the cast. The newest column ends
    // up as 9 and 109, the values that the folding and gap tests look for.
    for (std::uint8_t c = 0; c < 10; ++c) builder.appendBytes(Bytes{c, static_cast<std::uint8_t>(100 + c)});
    return builder;
}

// The index may be negative or fractional, to reach times before the start or between columns.
// With tenColumns, index 135 gives 100 + 135 / 25 = 105.4 s.
double timeOfIndex(const LevelTakeBuilder& builder, double index) { return builder.start + index / builder.rate(); }

TEST(LevelTakeBuilder, AppendsLevelsByStripWithSilenceForStripsNotGiven) {
    LevelTakeBuilder builder(5, {ch1, ch2, ch2Pan}, 25);
    // group1 is not among the builder's tracks, so its level is dropped; ch2 is tracked but not
    // given, so it gets 0.
    builder.append({{ch1, 0.0}, {ch2Pan, -20.0}, {group1, 6.0}});
    builder.append({});
    // Bytes are matched to tracks by position: a short column is filled up with 0, and the surplus
    // fourth byte of the next one is ignored.
    builder.appendBytes(Bytes{7});
    builder.appendBytes(Bytes{1, 2, 3, 4});
    const LevelTake take = builder.take();
    EXPECT_EQ(bytesOf(take, 0), (Bytes{LevelShape::byte(0), 0, 7, 1}));
    EXPECT_EQ(bytesOf(take, 1), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(bytesOf(take, 2), (Bytes{LevelShape::byte(-20), 0, 0, 3}));
    EXPECT_EQ(builder.count(), 4u);
    EXPECT_EQ(builder.expectedNext(), 5 + 4 / 25.0);
}

// With no track to hold a level, every way of adding a column has to leave the count at 0, or the
// count would disagree with a take that has no byte strings.
TEST(LevelTakeBuilder, WithoutTracksCollectsNothing) {
    LevelTakeBuilder builder(5, {}, 25);
    builder.append({{ch1, 0.0}});
    builder.appendBytes(Bytes{1});
    builder.put([](std::size_t) -> std::uint8_t { return 9; }, 0);
    EXPECT_EQ(builder.count(), 0u);
    EXPECT_EQ(builder.take().count(), 0u);
    EXPECT_TRUE(builder.take().isSane());
}

TEST(LevelTakeBuilder, PlacesTheNextColumnAtTheEnd) {
    LevelTakeBuilder builder = tenColumns();
    // Being 0.4 of a column late does not push the sample on to column 11. Index 10 equals the
    // count, so put appends a column here instead of changing one.
    const auto index = builder.place(timeOfIndex(builder, 10.4));
    ASSERT_EQ(index, 10u);
    builder.put([](std::size_t k) -> std::uint8_t { return k == 0 ? 50 : 60; }, *index);
    const LevelTake take = builder.take();
    ASSERT_EQ(take.count(), 11u);
    EXPECT_EQ(take.data[0][10], 50);
    EXPECT_EQ(take.data[1][10], 60);
}

TEST(LevelTakeBuilder, FoldsALateValueIntoTheNewestColumnAsAMaximum) {
    LevelTakeBuilder builder = tenColumns();
    // Column 0 lies 10 columns behind the end, which is still accepted. The index returned is 0,
    // yet put changes column 9: older columns stay as they were, and each track keeps the higher
    // level, max(9, 200) = 200 and max(109, 1) = 109.
    const auto index = builder.place(timeOfIndex(builder, 0));
    ASSERT_EQ(index, 0u);
    builder.put([](std::size_t k) -> std::uint8_t { return k == 0 ? 200 : 1; }, *index);
    const LevelTake take = builder.take();
    EXPECT_EQ(take.count(), 10u);
    EXPECT_EQ(bytesOf(take, 0), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 200}));
    EXPECT_EQ(bytesOf(take, 1)[9], 109);
}

// The limits count from the end, here column 10: up to 12 columns behind and up to 125 ahead,
// which is 5 s at 25 columns per second. Index -2 is just inside and comes back as 0, since an
// index cannot be negative.
TEST(LevelTakeBuilder, RefusesTimesTooFarBehindOrAhead) {
    const struct {
        double index;
        std::optional<std::size_t> placed;
    } rows[] = {
        {-3, std::nullopt},  // 13 behind the end
        {-2, 0},             // 12 behind: folds into the newest column
        {9, 9},
        {135, 135},
        {136, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        // place can fill a gap and so change the builder, which is why each row starts from a new
        // one.
        LevelTakeBuilder builder = tenColumns();
        EXPECT_EQ(builder.place(timeOfIndex(builder, row.index)), row.placed);
    }
    LevelTakeBuilder builder = tenColumns();
    EXPECT_FALSE(builder.place(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(builder.place(std::numeric_limits<double>::infinity()));
    // This time is finite, so a test for NaN and infinity alone would let it through to an index
    // far outside the integer range.
    EXPECT_FALSE(builder.place(-1e300));
    EXPECT_EQ(builder.count(), 10u);
}

TEST(LevelTakeBuilder, FillsAGapAheadWithEachTracksLastLevel) {
    LevelTakeBuilder builder = tenColumns();
    const auto index = builder.place(timeOfIndex(builder, 135));
    ASSERT_EQ(index, 135u);
    // place has already filled columns 10 to 134 before put runs, so the count equals the index
    // and put only has to append column 135.
    EXPECT_EQ(builder.count(), 135u);
    builder.put([](std::size_t) -> std::uint8_t { return 3; }, *index);
    const LevelTake take = builder.take();
    ASSERT_EQ(take.count(), 136u);
    for (std::size_t c = 10; c < 135; ++c) {
        ASSERT_EQ(bytesOf(take, 0)[c], 9) << c;
        ASSERT_EQ(bytesOf(take, 1)[c], 109) << c;
    }
    EXPECT_EQ(bytesOf(take, 0)[135], 3);
}

// The same limits of 12 behind and 125 ahead apply with the end at column 0. There is no last
// level to repeat, so no gap is filled and the count stays 0 even for a time 125 columns ahead.
TEST(LevelTakeBuilder, AnEmptyBuilderPlacesEveryAcceptedTimeAtColumnZero) {
    const struct {
        double index;
        std::optional<std::size_t> placed;
    } rows[] = {{-13, std::nullopt}, {-12, 0}, {0, 0}, {7, 0}, {125, 0}, {126, std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        LevelTakeBuilder builder(100, {ch1}, 25);
        EXPECT_EQ(builder.place(timeOfIndex(builder, row.index)), row.placed);
        EXPECT_EQ(builder.count(), 0u);
    }
}

TEST(LevelTakeBuilder, GivesATakeWithAFreshIdOnEveryRead) {
    LevelTakeBuilder builder = tenColumns();
    // start can be changed after columns were added; take uses its value at the time of the call.
    builder.start = 42;
    const LevelTake first = builder.take();
    // Reading does not empty the builder, so both takes hold equal data and only the id tells them
    // apart.
    const LevelTake second = builder.take();
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.start, 42);
    EXPECT_EQ(first.rate, 25);
    EXPECT_EQ(first.tracks, (std::vector<FaderTrack>{ch1, ch2}));
    EXPECT_EQ(first.data, second.data);
    EXPECT_TRUE(first.isSane());
}

// A recorder's loop at 50 columns per second: samples a little late or early land in their
// column, a stall of more than five seconds ends the take.
TEST(LevelTakeBuilder, FollowsARecordersSamplesUntilAStallEndsTheTake) {
    const double rate = 50;
    std::vector<LevelTake> finished;
    std::optional<LevelTakeBuilder> builder;
    const auto sample = [&](double t, std::uint8_t level) {
        if (!builder) builder.emplace(t, std::vector<FaderTrack>{ch1}, rate);
        auto index = builder->place(t);
        if (!index) {
            finished.push_back(builder->take());
            builder.emplace(t, std::vector<FaderTrack>{ch1}, rate);
            // The new builder starts at t itself, so this call yields column 0 and the index can
            // be dereferenced below.
            index = builder->place(t);
        }
        builder->put([&](std::size_t) { return level; }, *index);
    };
    // The offset cycles through -4, 0 and +4 ms. The first sample is early, so the take starts at
    // 9.996 s and later samples lie 0, 0.2 or 0.4 of a column past their own index: i = 2 gives
    // (10.044 - 9.996) × 50 = 2.4, column 2.
    for (int i = 0; i < 100; ++i) sample(10 + i / rate + (i % 3 - 1) * 0.004, static_cast<std::uint8_t>(1 + i));
    // At 20 s the index would be about 500 while the take ends at 100. That is 400 columns ahead,
    // past the 250 that five seconds allow, so the first take is finished here.
    for (int i = 0; i < 10; ++i) sample(20 + i / rate, 7);
    // Only a refused time finishes a take inside the loop, so the last one has to be collected by
    // hand.
    finished.push_back(builder->take());

    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].count(), 100u);
    EXPECT_EQ(bytesOf(finished[0], 0), counting(100, 1));
    EXPECT_EQ(finished[1].start, 20);
    EXPECT_EQ(bytesOf(finished[1], 0), Bytes(10, 7));
}

}  // namespace
}  // namespace tickwell
