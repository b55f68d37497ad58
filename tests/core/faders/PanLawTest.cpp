/*
 * Checks the conversion between a pan from -45 (left) to 45 (right) and the fader level it is
 * stored as, and between that level and its text. The pan is spread over the fader's travel: hard
 * left is the bottom level -144, hard right the top level 10, and the middle is the level at
 * position 0.5. Reading back rounds to tenths, which lets pan, level, text and parse form an exact
 * round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "faders/FaderLaw.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

const double centre = FaderLaw::db(0.5);

// The expected read-out of a pan given in tenths, spelled out independently of the code.
std::string expectedText(int tenths) {
    if (tenths == 0) return "C";
    const int magnitude = std::abs(tenths);
    std::string number = std::to_string(magnitude / 10);
    // Whole pans carry no decimals: -125 tenths gives "L 12,5" but 50 tenths gives "R 5".
    if (magnitude % 10 != 0) {
        number += ',';
        number += std::to_string(magnitude % 10);
    }
    std::string text(tenths < 0 ? "L " : "R ");
    return text + number;
}

TEST(PanLaw, StoresPansAsLevelsOfTheirFaderPosition) {
    EXPECT_EQ(PanLaw::level(-45), -144);
    EXPECT_EQ(PanLaw::level(45), 10);
    EXPECT_NEAR(PanLaw::level(0), -15.882352941176471, 1e-12);
    EXPECT_NEAR(PanLaw::level(-12.5), -25.30, 0.005);
    EXPECT_EQ(PanLaw::level(-60), -144);
    EXPECT_EQ(PanLaw::level(100), 10);
    // A pan that is not finite goes to the centre; infinity is not held to an end of the range as
    // 100 is.
    EXPECT_EQ(PanLaw::level(nan), centre);
    EXPECT_EQ(PanLaw::level(inf), centre);
    EXPECT_EQ(PanLaw::level(-inf), centre);
}

TEST(PanLaw, RoundTripsEveryPanTenthThroughLevelTextAndParse) {
    for (int tenths = -450; tenths <= 450; ++tenths) {
        SCOPED_TRACE(tenths);
        const double level = PanLaw::level(tenths / 10.0);
        EXPECT_EQ(PanLaw::pan(level), tenths / 10.0);
        const std::string text = PanLaw::text(level);
        EXPECT_EQ(text, expectedText(tenths));
        const auto parsed = PanLaw::parse(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(PanLaw::pan(*parsed), tenths / 10.0);
    }
}

TEST(PanLaw, ShowsTheDocumentedTexts) {
    EXPECT_EQ(PanLaw::text(PanLaw::level(-12.5)), "L 12,5");
    EXPECT_EQ(PanLaw::text(PanLaw::level(45)), "R 45");
    EXPECT_EQ(PanLaw::text(10), "R 45");
    EXPECT_EQ(PanLaw::text(PanLaw::level(0)), "C");
    // Both 0.04 and -0.04 round to zero tenths, so the side letter has to follow the rounded pan.
    EXPECT_EQ(PanLaw::text(PanLaw::level(0.04)), "C");
    EXPECT_EQ(PanLaw::text(PanLaw::level(-0.04)), "C");
    EXPECT_EQ(PanLaw::text(PanLaw::level(0.06)), "R 0,1");
    EXPECT_EQ(PanLaw::text(-144), "L 45");
    EXPECT_EQ(PanLaw::text(nan), "L 45");
}

TEST(PanLaw, RoundsPansToTenthsHalvesAwayFromZero) {
    // These levels lie exactly half-way between two tenths (94.5 and -436.5 tenths), where
    // rounding half to even would differ.
    EXPECT_EQ(PanLaw::pan(-9.75), 9.5);
    EXPECT_EQ(PanLaw::pan(-123), -43.7);
    EXPECT_EQ(PanLaw::pan(PanLaw::level(12.34)), 12.3);
    EXPECT_EQ(PanLaw::pan(PanLaw::level(-12.36)), -12.4);
    // Levels beyond the ends of the fader are held to them: 12 is above 10, and -200 is below
    // -144.
    EXPECT_EQ(PanLaw::pan(12), 45);
    EXPECT_EQ(PanLaw::pan(-200), -45);
}

TEST(PanLaw, ParsesWhatTheEngineerTypes) {
    struct Row {
        const char* text;
        double pan;
    };
    // A minus after L flips the side, so "L-5" is 5 to the right. The bytes E2 88 92 are the UTF-8
    // minus sign U+2212; the literal is split after them because the hex escape would otherwise
    // swallow the digits that follow.
    const Row rows[] = {
        {"c", 0},         {"C", 0},         {"0", 0},          {"", 0},       {" \t ", 0},    {"l 12,5", -12.5},
        {"L12.5", -12.5}, {"R5", 5},        {"r 5", 5},        {"\t R 7,5 ", 7.5}, {"\xE2\x88\x92" "10", -10},
        {"L-5", 5},       {"L -5", 5},      {"60", 45},        {"-60", -45},  {"L 60", -45},  {"1e1", 10},
        {"R 2E1", 20},    {"+5", 5},        {"-0", 0},         {"L0", 0},     {".5", 0.5},    {"L\xE2\x88\x92" "3", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto level = PanLaw::parse(row.text);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(*level, PanLaw::level(row.pan));
    }
}

TEST(PanLaw, RefusesTextsThatAreNoPan) {
    // A letter needs a number, although an empty text means centre. 1e400 overflows a double, and
    // a line break is not accepted where a space would be.
    for (const char* text : {"L", "R", "LEFT", "abc", "L 5 dB", "5,5,5", "R inf", "nan", "R 1e400", "+-5", "++5",
                             "CC", "L\n5", "12 5"}) {
        EXPECT_EQ(PanLaw::parse(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tickwell
