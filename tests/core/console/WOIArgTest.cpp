/*
 * Pins down the typed getters of Arg and the equality that other tests use to compare whole
 * messages. A getter answers nullopt for a different kind instead of converting, and equality asks
 * for the same kind and width before it compares payloads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WOITestSupport.hpp"

namespace tickwell::WOI {
namespace {

TEST(WOIArg, ReadsIntegersOfEitherWidthButConvertsNothingElse) {
    EXPECT_EQ(Arg(std::int32_t{-7}).intValue(), -7);
    // 2^40 does not fit 32 bits, so a getter that narrowed the value would fail here.
    EXPECT_EQ(Arg(std::int64_t{1} << 40).intValue(), 1'099'511'627'776);
    EXPECT_EQ(Arg(5.0).intValue(), std::nullopt);
    EXPECT_EQ(Arg(true).intValue(), std::nullopt);
    EXPECT_EQ(Arg("5").intValue(), std::nullopt);

    EXPECT_EQ(Arg(1.5f).doubleValue(), 1.5);
    EXPECT_EQ(Arg(-2.25).doubleValue(), -2.25);
    EXPECT_EQ(Arg(5).doubleValue(), std::nullopt);
    EXPECT_EQ(Arg(std::int64_t{5}).doubleValue(), std::nullopt);

    EXPECT_EQ(Arg("Kick").stringValue(), "Kick");
    EXPECT_EQ(Arg(Bytes{'K'}).stringValue(), std::nullopt);
    EXPECT_EQ(Arg(false).boolValue(), false);
    EXPECT_EQ(Arg(0).boolValue(), std::nullopt);
    EXPECT_EQ(Arg(Arg::Null{}).boolValue(), std::nullopt);
}

TEST(WOIArg, ComparesKindAndPayloadWithNumbersAsNumbers) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Arg(1), Arg(1));
    EXPECT_NE(Arg(1), Arg(std::int64_t{1}));
    EXPECT_NE(Arg(1.0f), Arg(1.0));
    // Zeros of either sign are equal though their bits differ, and NaN differs from itself, so
    // comparing raw bytes would be wrong both ways.
    EXPECT_EQ(Arg(0.0), Arg(-0.0));
    EXPECT_EQ(Arg(0.0f), Arg(-0.0f));
    EXPECT_NE(Arg(nan), Arg(nan));
    EXPECT_NE(Arg(std::nanf("")), Arg(std::nanf("")));
    EXPECT_EQ(Arg(Bytes{1, 2, 3}), Arg(Bytes{1, 2, 3}));
    EXPECT_NE(Arg(Bytes{1, 2, 3}), Arg(Bytes{1, 2}));
    EXPECT_NE(Arg(Bytes{}), Arg(""));
    EXPECT_EQ(Arg(Arg::Null{}), Arg(Arg::Null{}));
    EXPECT_NE(Arg(true), Arg(false));
    EXPECT_NE(Arg(Arg::Null{}), Arg(false));

    EXPECT_EQ(Message("/a", {1, "x"}), Message("/a", {1, "x"}));
    EXPECT_NE(Message("/a", {1, "x"}), Message("/b", {1, "x"}));
    EXPECT_NE(Message("/a", {1, "x"}), Message("/a", {1}));
    // A message inherits this from its arguments: one that holds NaN cannot be checked with
    // EXPECT_EQ, only through its encoded bytes.
    EXPECT_NE(Message("/a", {nan}), Message("/a", {nan}));
}

}  // namespace
}  // namespace tickwell::WOI
