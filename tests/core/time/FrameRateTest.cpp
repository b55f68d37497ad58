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
    const RateRow rows[] = {
        {FrameRate::fps23976, "23,976", 23.976023976023978, 24, false, 0, 2073600},
        {FrameRate::fps24, "24", 24, 24, false, 0, 2073600},
        {FrameRate::fps25, "25", 25, 25, false, 1, 2160000},
        {FrameRate::fps2997, "29,97", 29.97002997002997, 30, false, 3, 2592000},
        {FrameRate::fps2997df, "29,97 DF", 29.97002997002997, 30, true, 2, 2589408},
        {FrameRate::fps30, "30", 30, 30, false, 3, 2592000},
    };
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

TEST(FrameRate, ClassifiesMeasuredRates) {
    struct Row {
        double measured;
        bool drop;
        bool precise;
        FrameRate expected;
    };
    const Row rows[] = {
        {25.3, false, false, FrameRate::fps25},
        {29.97, false, false, FrameRate::fps30},
        {29.97, false, true, FrameRate::fps2997},
        {29.985, false, true, FrameRate::fps30},
        {23.976, false, false, FrameRate::fps24},
        {23.976, false, true, FrameRate::fps23976},
        {23.988, false, true, FrameRate::fps24},
        {24.49, false, true, FrameRate::fps24},
        {24.5, false, true, FrameRate::fps25},
        {27.49, false, false, FrameRate::fps25},
        {27.5, false, false, FrameRate::fps30},
        {25.0, true, false, FrameRate::fps2997df},
        {12.0, true, true, FrameRate::fps2997df},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.measured << " drop " << row.drop << " precise " << row.precise);
        EXPECT_EQ(FrameRate::classify(row.measured, row.drop, row.precise), row.expected);
    }
}

}  // namespace
}  // namespace tickwell
