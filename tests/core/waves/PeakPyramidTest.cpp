#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "TakeFixtures.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {
namespace {

using namespace testkit;

// Mostly quiet levels with rare loud spikes, so that a maximum over the wrong span shows.
Bytes spiky(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> quiet(0, 40);
    std::uniform_int_distribution<int> loud(41, 255);
    std::bernoulli_distribution spike(0.002);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(spike(random) ? loud(random) : quiet(random));
    return bytes;
}

// The definition of a query, read straight from the raw bytes: output column j covers entries
// a..b-1 of the chosen level, which are the raw columns a × f up to b × f.
Bytes bruteForce(const std::vector<LevelTake>& takes, const FaderTrack& track, double from, double step, int n) {
    Bytes out(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (n < 1 || !(step > 0)) return out;
    for (const LevelTake& take : takes) {
        const auto found = std::find(take.tracks.begin(), take.tracks.end(), track);
        if (found == take.tracks.end() || take.count() == 0) continue;
        if (!(from < take.end() && from + n * step > take.start)) continue;
        const auto bytes = take.data[static_cast<std::size_t>(found - take.tracks.begin())].bytes();
        const double v = std::trunc(step * take.rate);
        const double bounds[] = {8, 32, 128, 512, 2048, 8192, 32768, 131072};
        int g = static_cast<int>(std::upper_bound(std::begin(bounds), std::end(bounds), v) - std::begin(bounds));
        int height = 0;
        for (std::size_t size = bytes.size(); size > 4 && height < 8; size = (size + 3) / 4) ++height;
        g = std::min(g, height);
        const double f = std::pow(4.0, g);
        const double m = std::ceil(static_cast<double>(bytes.size()) / f);
        const double first = std::max(0.0, std::floor((take.start - from) / step));
        const double last = std::min<double>(n, std::ceil((take.end() - from) / step) + 1);
        for (double j = first; j < last; ++j) {
            const double a = std::max(0.0, std::floor((j * step + from - take.start) * take.rate / f));
            const double b = std::min(m, std::max(a + 1, std::ceil(((j + 1) * step + from - take.start) * take.rate / f)));
            if (a >= m || a >= b) continue;
            const auto lo = static_cast<std::size_t>(a * f);
            const auto hi = std::min(bytes.size(), static_cast<std::size_t>(b * f));
            auto& cell = out[static_cast<std::size_t>(j)];
            cell = std::max(cell, *std::max_element(bytes.begin() + static_cast<std::ptrdiff_t>(lo),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(hi)));
        }
    }
    return out;
}

// Three hours of one strip in pieces at both recorder rates, overlapping, with other strips.
std::vector<LevelTake> showTakes() {
    return {
        makeTake(3600, 50, {ch2, ch1}, {spiky(200000, 1), spiky(200000, 2)}),
        makeTake(7200.01, 25, {ch1}, {spiky(90000, 3)}),
        makeTake(5000.5, 50, {ch1}, {spiky(3, 4)}),
        makeTake(4000, 50, {ch2Pan}, {spiky(50000, 5)}),
        makeTake(9000, 50, {ch1}, {Bytes{}}),
        makeTake(10000, 50, {ch1}, {spiky(540000, 6)}),
    };
}

TEST(PeakPyramid, MatchesTheBruteForceMaximumAtEveryZoom) {
    const auto takes = showTakes();
    PeakPyramid pyramid;
    const double steps[] = {0.001, 0.0199, 0.02, 0.05, 0.1, 0.16, 0.5, 1, 2.5, 10, 41, 160, 640, 2621.44, 3000, 20000};
    const double starts[] = {0, 3599.987, 3650.3, 7199.99, 9500, 15000.25};
    for (double step : steps) {
        for (double from : starts) {
            for (int n : {1, 7, 1000}) {
                SCOPED_TRACE(testing::Message() << "step " << step << " from " << from << " n " << n);
                ASSERT_EQ(pyramid.columns(takes, ch1, from, step, n), bruteForce(takes, ch1, from, step, n));
            }
        }
    }
}

TEST(PeakPyramid, NeverLosesAPeakThatBeginsInsideAColumn) {
    const LevelTake take = makeTake(100, 50, {ch1}, {spiky(300000, 7)});
    const auto bytes = take.data[0].bytes();
    PeakPyramid pyramid;
    for (double step : {0.013, 0.3, 7.0, 90.0}) {
        const int n = 800;
        const double from = 90;
        const auto shown = pyramid.columns({take}, ch1, from, step, n);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const double at = (take.start + static_cast<double>(i) / take.rate - from) / step;
            const double j = std::floor(at);
            // Columns that begin right on a border may fall on either side of it.
            if (j < 0 || j >= n || at - j < 1e-6 || at - j > 1 - 1e-6) continue;
            ASSERT_GE(shown[static_cast<std::size_t>(j)], bytes[i]) << "column " << i << " at step " << step;
        }
    }
}

TEST(PeakPyramid, GivesNothingForNoColumnsAndZerosForAStepThatIsNotPositive) {
    const std::vector<LevelTake> takes{makeTake(0, 50, {ch1}, {Bytes(100, 200)})};
    PeakPyramid pyramid;
    EXPECT_TRUE(pyramid.columns(takes, ch1, 0, 0.1, 0).empty());
    EXPECT_TRUE(pyramid.columns(takes, ch1, 0, 0.1, -5).empty());
    for (double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(pyramid.columns(takes, ch1, 0, step, 4), Bytes(4, 0)) << step;
    }
    EXPECT_EQ(pyramid.cachedEntries(), 0u);
}

TEST(PeakPyramid, IgnoresTakesOutsideTheWindowOrWithoutTheStrip) {
    const std::vector<LevelTake> takes{
        makeTake(10, 50, {ch1}, {Bytes(50, 200)}),      // 10 ... 11 s
        makeTake(0, 50, {ch2, ch2Pan}, {Bytes(9000, 90), Bytes(9000, 90)}),
    };
    PeakPyramid pyramid;
    EXPECT_EQ(pyramid.columns(takes, ch1, 11, 0.5, 4), Bytes(4, 0));  // begins where the take ends
    EXPECT_EQ(pyramid.columns(takes, ch1, 8, 0.5, 4), Bytes(4, 0));   // ends where it begins
    EXPECT_EQ(pyramid.columns(takes, group1, 0, 1, 20), Bytes(20, 0));
    Bytes shown(22, 0);
    std::fill(shown.begin() + 10, shown.begin() + 20, 200);
    EXPECT_EQ(pyramid.columns(takes, ch1, 9, 0.1, 22), shown);
}

// The small cases below use 32 columns per second and binary fractions of a second, so that
// column borders fall exactly where they are meant to.

TEST(PeakPyramid, ReadsOneColumnForOutputColumnsNarrowerThanATakeColumn) {
    const std::vector<LevelTake> takes{makeTake(0, 32, {ch1}, {Bytes{0, 0, 180, 0, 0}})};
    PeakPyramid pyramid;
    // Eight output columns per take column: every one inside the loud column shows it.
    Bytes shown(32, 0);
    std::fill(shown.begin() + 16, shown.begin() + 24, 180);
    EXPECT_EQ(pyramid.columns(takes, ch1, 0, 1.0 / 256, 32), shown);
}

TEST(PeakPyramid, GivesTheHigherOfOverlappingTakesPerColumn) {
    const std::vector<LevelTake> takes{
        makeTake(0, 32, {ch1}, {Bytes{10, 10, 10, 10, 10, 10}}),
        makeTake(2.0 / 32, 32, {ch1}, {Bytes{90, 5}}),
    };
    PeakPyramid pyramid;
    EXPECT_EQ(pyramid.columns(takes, ch1, 0, 1.0 / 32, 6), (Bytes{10, 10, 90, 10, 10, 10}));
}

// One loud column at 20.2 s (column 1010 at 50 per second). Reading a coarser level widens it
// to the whole group of columns its level entry covers, which shows in the neighbouring output
// column; so the output tells which level was read.
TEST(PeakPyramid, ChoosesTheLevelByTakeColumnsPerOutputColumn) {
    Bytes bytes(10000, 0);
    bytes[1010] = 255;
    const std::vector<LevelTake> takes{makeTake(0, 50, {ch1}, {bytes})};
    const auto loudColumns = [&](double step, int n) {
        PeakPyramid pyramid;
        std::vector<int> loud;
        const auto shown = pyramid.columns(takes, ch1, 0, step, n);
        for (int j = 0; j < n; ++j) {
            if (shown[static_cast<std::size_t>(j)] != 0) loud.push_back(j);
        }
        return loud;
    };
    EXPECT_EQ(loudColumns(0.125, 400), std::vector<int>{161});  // 6 per output column: raw bytes
    EXPECT_EQ(loudColumns(1, 40), std::vector<int>{20});        // 50: level 2, 16 columns an entry
    EXPECT_EQ(loudColumns(10, 5), (std::vector<int>{1, 2}));    // 500: level 3, 64 columns an entry
}

TEST(PeakPyramid, ReadsShortTakesRawOrFromTheTopOfAShortPyramid) {
    PeakPyramid pyramid;
    const double coarse = 100;  // 3200 take columns per output column would ask for level 5
    const double fromColumn3 = 3.0 / 32;
    // Four columns get no levels: the raw bytes from column 3 on.
    EXPECT_EQ(pyramid.columns({makeTake(0, 32, {ch1}, {Bytes{9, 1, 1, 1}})}, ch1, fromColumn3, coarse, 1), Bytes{1});
    // Five columns get one level of two entries, {max of columns 0...3, column 4}; its first
    // entry covers column 3, its second only column 4.
    const std::vector<LevelTake> five{makeTake(0, 32, {ch1}, {Bytes{9, 1, 1, 1, 3}})};
    EXPECT_EQ(pyramid.columns(five, ch1, fromColumn3, coarse, 1), Bytes{9});
    EXPECT_EQ(pyramid.columns(five, ch1, 4.0 / 32, coarse, 1), Bytes{3});
}

TEST(PeakPyramid, BuildsAPyramidOncePerTakeColumnAndLength) {
    const UUID id = UUID::random();
    const auto take = [&](std::size_t columns, std::uint8_t level) {
        LevelTake t = makeTake(0, 50, {ch2, ch1}, {Bytes(columns, 1), Bytes(columns, level)});
        t.id = id;
        return t;
    };
    PeakPyramid pyramid;
    const double coarse = 1;  // 50 take columns per output column: read from the pyramid
    EXPECT_EQ(pyramid.columns({take(1000, 30)}, ch1, 0, coarse, 20), Bytes(20, 30));
    // Same id, track and length: the cached pyramid answers, even though the bytes differ.
    EXPECT_EQ(pyramid.columns({take(1000, 99)}, ch1, 0, coarse, 20), Bytes(20, 30));
    EXPECT_EQ(pyramid.cachedEntries(), 1u);
    // Raw reads never go through the cache.
    EXPECT_EQ(pyramid.columns({take(1000, 99)}, ch1, 0, 0.02, 20), Bytes(20, 99));
    // A take that has grown is a new entry; the old one stays until it is evicted.
    EXPECT_EQ(pyramid.columns({take(1001, 99)}, ch1, 0, coarse, 20), Bytes(20, 99));
    EXPECT_EQ(pyramid.columns({take(1001, 99)}, ch2, 0, coarse, 20), Bytes(20, 1));
    EXPECT_EQ(pyramid.cachedEntries(), 3u);
}

TEST(PeakPyramid, CutsTheCacheBackToTheMostRecentlyUsedHalf) {
    PeakPyramid& pyramid = PeakPyramid::shared();
    const double coarse = 1;
    std::vector<LevelTake> takes;
    for (int i = 0; i < 4001; ++i) takes.push_back(makeTake(0, 50, {ch1}, {Bytes(8, 1)}));
    const std::size_t before = pyramid.cachedEntries();
    ASSERT_EQ(before, 0u) << "the shared cache is used by this test only";
    for (int i = 0; i < 4000; ++i) pyramid.columns({takes[static_cast<std::size_t>(i)]}, ch1, 0, coarse, 1);
    EXPECT_EQ(pyramid.cachedEntries(), 4000u);
    pyramid.columns({takes[0]}, ch1, 0, coarse, 1);  // the oldest becomes the newest
    pyramid.columns({takes[4000]}, ch1, 0, coarse, 1);
    EXPECT_EQ(pyramid.cachedEntries(), 2000u);

    // A cached entry answers with its old bytes; an evicted one is rebuilt from the new ones.
    const auto relevelled = [&](std::size_t i) {
        LevelTake t = takes[i];
        t.data = {LevelBytes(Bytes(8, 77))};
        return pyramid.columns({t}, ch1, 0, coarse, 1).front();
    };
    EXPECT_EQ(relevelled(0), 1);
    EXPECT_EQ(relevelled(4000), 1);
    EXPECT_EQ(relevelled(2002), 1);  // the oldest survivor
    EXPECT_EQ(relevelled(2001), 77);
    EXPECT_EQ(relevelled(1), 77);
}

TEST(PeakPyramid, AnswersQueriesFromManyThreadsAtOnce) {
    std::vector<LevelTake> takes;
    for (int i = 0; i < 40; ++i) takes.push_back(makeTake(i * 100.0, 50, {ch1}, {spiky(5000, static_cast<unsigned>(i))}));
    PeakPyramid pyramid(16);  // small enough that threads evict each other's entries
    const double steps[] = {0.5, 2, 9, 35};
    std::vector<Bytes> expected;
    for (double step : steps) expected.push_back(bruteForce(takes, ch1, 0, step, 500));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const std::size_t s = (t + static_cast<std::size_t>(round)) % 4;
                if (pyramid.columns(takes, ch1, 0, steps[s], 500) != expected[s]) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tickwell
