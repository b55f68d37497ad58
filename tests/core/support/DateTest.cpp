/*
 * Pins Date to seconds counted from the start of 2001 in UTC, through its conversion to and from
 * Unix time, its agreement with the system clock and its JSON form, a bare number.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "support/Date.hpp"

namespace tickwell {
namespace {

TEST(Date, CountsSecondsFromTheFirstOf2001InUTC) {
    // 2001-01-01 00:00:00 UTC is Unix time 978307200; 2024-03-01 12:00:00 UTC is 1709294400.
    EXPECT_EQ(Date::fromUnixTime(978307200).sinceReferenceDate, 0);
    // The offset between the two epochs comes off: 1709294400 - 978307200 = 730987200.
    EXPECT_EQ(Date::fromUnixTime(1709294400).sinceReferenceDate, 730987200);
    EXPECT_EQ(Date{-86400}.unixTime(), 978220800);  // 2000-12-31
    // A quarter of a second is exact in binary, so the round trip can be compared without a
    // tolerance.
    EXPECT_EQ(Date::fromUnixTime(1709294400.25).unixTime(), 1709294400.25);
}

TEST(Date, NowIsTheWallClock) {
    const double unixNow = static_cast<double>(std::time(nullptr));
    // std::time drops the fraction of a second, so the two readings can differ by almost one
    // second even when taken together.
    EXPECT_NEAR(Date::now().unixTime(), unixNow, 2.0);
    EXPECT_LT(Date::fromUnixTime(unixNow), Date::fromUnixTime(unixNow + 1));
}

TEST(Date, StoresAsANumberOfSecondsAndReadsItBack) {
    const Date date{730987200.125};
    const nlohmann::json stored = date;
    ASSERT_TRUE(stored.is_number());
    EXPECT_EQ(stored.get<double>(), 730987200.125);
    EXPECT_EQ(nlohmann::json::parse(stored.dump()).get<Date>(), date);
    EXPECT_EQ(nlohmann::json(12).get<Date>(), Date{12});
}

TEST(Date, RefusesStoredValuesThatAreNotNumbers) {
    for (const nlohmann::json& stored : {nlohmann::json("730987200"), nlohmann::json(true), nlohmann::json(nullptr)}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_THROW(stored.get<Date>(), nlohmann::json::exception);
    }
}

}  // namespace
}  // namespace tickwell
