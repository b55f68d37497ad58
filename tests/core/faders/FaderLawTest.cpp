/*
 * Checks the conversion between a level in dB and a fader position from 0 to 1, which is linear
 * between neighbouring breakpoints. Expected values come from a second table and from written-out
 * figures, so a wrong entry in the tested table cannot confirm itself. The later tests cover input
 * outside the law, the clamping of levels, levels reported from outside, and interpolation, which
 * runs in positions and not in dB.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "faders/FaderLaw.hpp"

namespace tickwell {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The console's law as its documentation gives it, kept apart from the code's own table.
struct Breakpoint {
    double db;
    double position;
};
// Both columns rise strictly, so each level has one position and the law can be reversed.
const Breakpoint law[] = {{-144, 0},   {-60, 0.06}, {-50, 0.12}, {-40, 0.2}, {-30, 0.3}, {-20, 0.43},
                          {-10, 0.6},  {-5, 0.7},   {0, 0.8},    {5, 0.9},   {10, 1}};

TEST(FaderLaw, MatchesTheLawAtEveryBreakpointBothWays) {
    for (const Breakpoint& point : law) {
        SCOPED_TRACE(point.db);
        // The tolerance is looser in dB because the law is steep at the bottom: from 0 to 0.06 the
        // level climbs 84 dB, so a rounding error in the position grows 1400 times.
        EXPECT_NEAR(FaderLaw::position(point.db), point.position, 1e-12);
        EXPECT_NEAR(FaderLaw::db(point.position), point.db, 1e-9);
    }
}

TEST(FaderLaw, IsLinearBetweenNeighbouringBreakpoints) {
    for (std::size_t k = 1; k < std::size(law); ++k) {
        const Breakpoint& low = law[k - 1];
        const Breakpoint& high = law[k];
        SCOPED_TRACE(high.db);
        const double midDB = (low.db + high.db) / 2;
        const double midPosition = (low.position + high.position) / 2;
        EXPECT_NEAR(FaderLaw::position(midDB), midPosition, 1e-12);
        EXPECT_NEAR(FaderLaw::db(midPosition), midDB, 1e-9);
        // A bent curve could still pass through the midpoint; a quarter of the way rules that out.
        // Between -10 and -5 dB, position 0.625 must give -8.75 dB.
        EXPECT_NEAR(FaderLaw::db(low.position + (high.position - low.position) / 4), low.db + (high.db - low.db) / 4, 1e-9);
    }
}

TEST(FaderLaw, ConvertsTheDocumentedExamples) {
    EXPECT_NEAR(FaderLaw::position(0), 0.8, 1e-12);
    EXPECT_NEAR(FaderLaw::position(-15), 0.515, 1e-12);
    EXPECT_EQ(FaderLaw::position(-144), 0);
    EXPECT_EQ(FaderLaw::position(10), 1);
    // Position 0.5 lies 0.07 above 0.43, in a stretch 0.17 wide that spans 10 dB: -20 + 10 * 0.07
    // / 0.17.
    EXPECT_NEAR(FaderLaw::db(0.5), -15.882352941176471, 1e-12);
    EXPECT_EQ(FaderLaw::db(0), -144);
}

TEST(FaderLaw, LimitsLevelsAndPositionsOutsideTheLaw) {
    struct Row {
        double db;
        double position;
    };
    // An infinite level counts as silence even when positive, while a huge finite one such as
    // 1e300 stops at the top.
    const Row levels[] = {{inf, 0}, {-inf, 0}, {nan, 0}, {-200, 0}, {20, 1}, {1e300, 1}};
    for (const Row& row : levels) {
        EXPECT_EQ(FaderLaw::position(row.db), row.position) << row.db;
    }
    // Positions behave differently from levels: positive infinity and NaN both give the top, 10
    // dB.
    const Row positions[] = {{-144, -0.5}, {-144, -inf}, {10, 1.7}, {10, inf}, {10, nan}};
    for (const Row& row : positions) {
        EXPECT_EQ(FaderLaw::db(row.position), row.db) << row.position;
    }
}

TEST(FaderLaw, RoundTripsPositionsAndLevels) {
    // Counting in integers and dividing avoids the drift of adding 0.001 again and again, so both
    // ends are hit exactly.
    for (int i = 0; i <= 1000; ++i) {
        const double p = i / 1000.0;
        EXPECT_NEAR(FaderLaw::position(FaderLaw::db(p)), p, 1e-12) << p;
    }
    for (int i = -1440; i <= 100; ++i) {
        const double x = i / 10.0;
        EXPECT_NEAR(FaderLaw::db(FaderLaw::position(x)), x, 1e-9) << x;
    }
}

TEST(FaderLaw, ClampsToTheLevelRangeWithNonFiniteAsSilence) {
    struct Row {
        double in;
        double out;
    };
    const Row rows[] = {{12, 10}, {10, 10}, {-3.5, -3.5}, {-144, -144}, {-150, -144}, {inf, -144}, {-inf, -144}, {nan, -144}};
    for (const Row& row : rows) {
        EXPECT_EQ(FaderLaw::clamp(row.in), row.out) << row.in;
    }
}

TEST(FaderLaw, ReadsReportedLevelsWithoutClampingAndDropsUnusableOnes) {
    // Both -150 and 12 lie outside the clamping range and still come back as they are. Negative
    // infinity becomes -144, while positive infinity and NaN give no value.
    EXPECT_EQ(FaderLaw::reported(-150), -150);
    EXPECT_EQ(FaderLaw::reported(12), 12);
    EXPECT_EQ(FaderLaw::reported(-inf), -144);
    EXPECT_EQ(FaderLaw::reported(inf), std::nullopt);
    EXPECT_EQ(FaderLaw::reported(nan), std::nullopt);
}

TEST(FaderLaw, InterpolatesLinearlyInFaderTravel) {
    // -144 dB is position 0 and 0 dB is 0.8, so halfway is 0.4, which lies between -30 and -20 dB.
    // Halfway in dB would have been -72.
    EXPECT_NEAR(FaderLaw::interpolate(-144, 0, 0.5), -22.307692307692307, 1e-9);
    EXPECT_NEAR(FaderLaw::interpolate(-144, 0, 0.5), FaderLaw::db(0.4), 1e-12);
    // The end of a fade must hit its target exactly, hence no tolerance. A target of 12 is limited
    // to 10.
    EXPECT_EQ(FaderLaw::interpolate(-144, 0, 1), 0);
    EXPECT_EQ(FaderLaw::interpolate(-144, 12, 1), 10);
    // A progress of 3 counts as 1, and a NaN target as silence.
    EXPECT_EQ(FaderLaw::interpolate(-144, nan, 3), -144);
    EXPECT_NEAR(FaderLaw::interpolate(-20, 0, -1), -20, 1e-9);
    EXPECT_NEAR(FaderLaw::interpolate(-20, 0, 0), -20, 1e-9);
    EXPECT_EQ(FaderLaw::interpolate(-150, 0, 0), -144);
    EXPECT_NEAR(FaderLaw::interpolate(0, -144, 0.999), FaderLaw::db(0.8 * 0.001), 1e-9);
    EXPECT_EQ(FaderLaw::interpolate(-144, -144, 0.5), -144);
}

}  // namespace
}  // namespace tickwell
