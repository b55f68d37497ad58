/*
 * Checks the text shown for fader levels and the reading of typed levels and fade times. Both
 * sides work in tenths and must agree, so that a displayed level typed back gives the same number.
 * Out-of-range input is limited, while unreadable input gives no value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "faders/LevelText.hpp"

namespace tickwell {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const std::string minus = "\u2212";

TEST(LevelText, ShowsLevelsWithTheTypographicMinusAndNoSignInsideTheBand) {
    // Levels from -143.95 down read as minus infinity. Up to 0.05 either side of zero there is no
    // sign, judged on the level before rounding, so -0.06 gets one and -0.05 does not.
    const struct {
        double level;
        bool estonian;
        std::string text;
    } cases[] = {
        {-144, false, minus + "\u221E"},
        {-143.95, false, minus + "\u221E"},
        {-inf, false, minus + "\u221E"},
        {-143.9, false, minus + "143.9"},
        {0.04, false, "0.0"},
        {-0.04, false, "0.0"},
        {0, false, "0.0"},
        {-0.05, false, "0.1"},  // inside the band, so unsigned, though it rounds away from zero
        {0.05, false, "0.1"},
        {-0.06, false, minus + "0.1"},
        {0.06, false, "+0.1"},
        {2.96, false, "+3.0"},
        {3, false, "+3.0"},
        {-6.5, false, minus + "6.5"},
        {10, false, "+10.0"},
        {3.5, true, "+3,5"},
        {-12.25, true, minus + "12,2"},
        {-144, true, minus + "\u221E"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(dbText(k.level, k.estonian), k.text) << k.level << (k.estonian ? " in Estonian" : "");
    }
}

TEST(LevelText, ReadsTypedLevelsToATenthWithinTheFadersRange) {
    const struct {
        const char* text;
        std::optional<double> db;
    } cases[] = {
        {"  \u22126,5 dB  ", -6.5},
        {"-6.5dB", -6.5},
        {"\u00A0-3\u00A0", -3},  // no-break spaces around
        {"OFF", -144},
        {"off", -144},
        {"inf", -144},
        {"-INF", -144},
        {"\u221E", -144},
        {"\u2212\u221E", -144},
        {"-", -144},
        {"", -144},
        {"  dB ", -144},
        {"12", 10},
        {"10", 10},
        {"-200", -144},
        {"3.15", 3.2},
        {"-3.15", -3.2},
        {"+4", 4},
        {"0", 0},
        {"abc", std::nullopt},
        {"3 4", std::nullopt},
        {"+-1", std::nullopt},
        {"1e400", std::nullopt},
        {"nan", std::nullopt},
        {"--3", std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(parseDB(k.text), k.db) << '"' << k.text << '"';
}

TEST(LevelText, ReadsTypedFadeTimesToATenthWithinTenMinutes) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"2,25 s", 2.3},
        {" 2.5s ", 2.5},
        {"", 0},
        {" s ", 0},
        {"-3", 0},
        {"0.04", 0},
        {"900", 600},
        {"600", 600},
        {"1.25 S", 1.3},
        {"x", std::nullopt},
        {"inf", std::nullopt},
        {"2 5", std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(parseFadeSeconds(k.text), k.seconds) << '"' << k.text << '"';
}

TEST(LevelText, ShowsEveryTypedTenthAsItWasTyped) {
    // Counting whole tenths avoids the drift of adding 0.1 repeatedly. The range starts at -143.9,
    // the lowest level shown as a number.
    for (int tenths = -1439; tenths <= 100; ++tenths) {
        const double level = tenths / 10.0;
        const std::optional<double> parsed = parseDB(dbText(level, false));
        ASSERT_TRUE(parsed) << level;
        // Exact comparison is meant: the parser must return the very double that tenths / 10.0
        // gives.
        EXPECT_EQ(*parsed, level);
        EXPECT_EQ(parseDB(dbText(level, true)), level);
    }
}

}  // namespace
}  // namespace tickwell
