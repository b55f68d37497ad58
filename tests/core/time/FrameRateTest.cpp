/*
 * Fixes the table of supported frame rates and the two steps that choose one from a measured
 * signal. FrameRate::countNear maps a measured speed to a whole frame count or to nothing;
 * FrameRate::ofCount takes a count, the drop flag and the measurement and picks the rate. The
 * second step never lets the measurement override the count, so code played at a changed speed
 * keeps its rate.
 */
#include <gtest/gtest.h>

#include "time/FrameRate.hpp"

namespace tickwell {
namespace {

struct RateRow {
    FrameRate rate;
    const char* label;
    double exact;
    int nominal;
    bool isDrop;
    int mtcCode;
    int framesPerDay;
};

TEST(FrameRate, HasTheFixedPropertiesOfEveryRateInDeclarationOrder) {
    // The exact pull-down rates are the nominal count times 1000/1001, such as 30000/1001 = 29.97.
    // Frames per day follow the labels, not the exact rate: 30 * 86400 = 2592000. Drop frame skips
    // 2 labels in 54 of the 60 minutes of an hour, so 2 * 54 * 24 = 2592 fewer, which gives
    // 2589408.
    const RateRow rows[] = {
        {FrameRate::fps23976, "23,976", 23.976023976023978, 24, false, 0, 2073600},
        {FrameRate::fps24, "24", 24, 24, false, 0, 2073600},
        {FrameRate::fps25, "25", 25, 25, false, 1, 2160000},
        {FrameRate::fps2997, "29,97", 29.97002997002997, 30, false, 3, 2592000},
        {FrameRate::fps2997df, "29,97 DF", 29.97002997002997, 30, true, 2, 2589408},
        {FrameRate::fps30, "30", 30, 30, false, 3, 2592000},
    };
    // An assertion that stops the test, because the loop indexes allCases by the number of rows.
    ASSERT_EQ(FrameRate::allCases.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const RateRow& row = rows[i];
        SCOPED_TRACE(row.label);
        EXPECT_EQ(FrameRate::allCases[i], row.rate);
        EXPECT_EQ(row.rate.label(), row.label);
        EXPECT_DOUBLE_EQ(row.rate.exact(), row.exact);
        EXPECT_EQ(row.rate.nominal(), row.nominal);
        EXPECT_EQ(row.rate.isDrop(), row.isDrop);
        EXPECT_EQ(row.rate.mtcCode(), row.mtcCode);
        EXPECT_EQ(row.rate.framesPerDay(), row.framesPerDay);
    }
}

TEST(FrameRate, NamesTheCountOnlyOfAMeasurementNearANominalRate) {
    // The accepted values lie within one percent of their count: 25.24 is 0.24 away from 25 and
    // 30.29 is 0.29 away from 30. 24.5 is half a frame from both neighbours and names neither.
    const std::pair<double, std::optional<int>> rows[] = {
        {23.976, 24}, {24.2, 24}, {24.9, 25}, {25.24, 25}, {29.97, 30}, {30.29, 30},
        // Code played off its speed: 25 fps at 0.8x, 1.1x, 1.25x; 30 fps at 0.9x.
        {20.0, std::nullopt}, {27.5, std::nullopt}, {31.25, std::nullopt}, {27.0, std::nullopt}, {24.5, std::nullopt},
    };
    for (const auto& [measured, count] : rows) EXPECT_EQ(FrameRate::countNear(measured), count) << measured;
}

TEST(FrameRate, ChoosesDropFrameByTheFlagAndPullDownOnlyFromAPreciseMeasurementCloseToIt) {
    struct Row {
        int count;
        bool drop;
        double measured;
        bool precise;
        FrameRate expected;
    };
    // The measurement matters just when it is precise and close to the pull-down rate: 29.956 is
    // 0.014 from 29.97 and selects it, but 29.99 is 0.02 away and stays at 30. At 30 the drop flag
    // settles the matter whatever was measured; at 24 and 25 it is ignored.
    const Row rows[] = {
        {30, false, 29.97, false, FrameRate::fps30},
        {30, false, 29.97, true, FrameRate::fps2997},
        {30, false, 29.99, true, FrameRate::fps30},
        {30, false, 29.956, true, FrameRate::fps2997},
        {30, false, 23.976, true, FrameRate::fps30},  // 29.97 DF played at 0.8x without its flag
        {30, false, 24.0, true, FrameRate::fps30},
        {30, true, 24.0, true, FrameRate::fps2997df},
        {30, true, 30.0, false, FrameRate::fps2997df},
        {24, false, 23.976, false, FrameRate::fps24},
        {24, false, 23.976, true, FrameRate::fps23976},
        {24, false, 23.995, true, FrameRate::fps24},
        {24, true, 23.976, true, FrameRate::fps23976},  // no drop-frame labelling at 24
        {24, false, 20.0, true, FrameRate::fps24},
        {25, true, 25.0, true, FrameRate::fps25},
        {25, false, 31.25, true, FrameRate::fps25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.count << " drop " << row.drop << " measured " << row.measured << " precise " << row.precise);
        EXPECT_EQ(FrameRate::ofCount(row.count, row.drop, row.measured, row.precise), row.expected);
    }
}

}  // namespace
}  // namespace tickwell
