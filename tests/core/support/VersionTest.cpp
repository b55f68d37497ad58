/*
 * Covers three functions on dotted version text: versionNumbers turns it into integers leniently,
 * isNewerVersion compares two such texts, and isPlainVersion is a strict test of the form. Text
 * such as "1..2" shows the difference: it yields {1, 2} for the first and is rejected by the last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Version.hpp"

namespace tickwell {
namespace {

struct Numbers {
    std::string version;
    std::vector<std::int64_t> numbers;
};

TEST(Version, ReadsOnlyWholeSignedIntegersAsNumbers) {
    // Empty parts vanish, while a part that is not wholly a signed integer counts as 0:
    // "1.0-beta.4" splits into "1", "0-beta" and "4" and gives {1, 0, 4}. The last row shows that
    // a value one above the int64 maximum also becomes 0 instead of wrapping.
    const std::vector<Numbers> cases = {
        {"0.12.0", {0, 12, 0}},
        {"1..2", {1, 2}},
        {".3.", {3}},
        {"", {}},
        {"1.0.0-beta", {1, 0, 0}},
        {"1.0-beta.4", {1, 0, 4}},
        {"+2.-3", {2, -3}},
        {"+-2.-+3.+.-", {0, 0, 0, 0}},
        {"12abc.0x10. 4.4 ", {0, 0, 0, 0}},
        {"9223372036854775807.9223372036854775808", {9223372036854775807, 0}},
    };
    for (const Numbers& c : cases) EXPECT_EQ(versionNumbers(c.version), c.numbers) << '"' << c.version << '"';
}

struct Newer {
    std::string version;
    std::string than;
    bool newer;
};

TEST(Version, ComparesNumbersPositionByPositionWithMissingOnesAsZero) {
    // Equal versions are not newer, so "0.11" against "0.11.0" is false once the missing number is
    // taken as 0. A negative number ranks below a missing one, and "2" against "10" would come out
    // wrong if compared as text.
    const std::vector<Newer> cases = {
        {"0.11.1", "0.11.0", true},
        {"0.11", "0.11.0", false},
        {"0.12", "0.11.0", true},
        {"0.11.0.1", "0.11.0", true},
        {"0.11.0", "0.11.0", false},
        {"0.10.9", "0.11.0", false},
        {"0.9.99", "0.11.0", false},
        {"1.0.0-beta", "1.0.0", false},
        {"1..2", "1.1", true},
        {"", "0.11.0", false},
        {"0.11.0", "", true},
        {"0.0.0", "", false},
        {"-1", "0", false},
        {"0.11.-1", "0.11", false},
        {"2", "10", false},
    };
    for (const Newer& c : cases) {
        EXPECT_EQ(isNewerVersion(c.version, c.than), c.newer) << '"' << c.version << "\" than \"" << c.than << '"';
    }
}

TEST(Version, TakesOnlyDigitsAndDotsWithUpToFourNumbersAsPlain) {
    // Leading zeros are allowed, but every dot needs a number on both sides.
    for (const char* plain : {"0", "0.12.0", "1.2.3.4", "007.10"}) EXPECT_TRUE(isPlainVersion(plain)) << plain;
    for (const char* other : {"", ".", "1.2.3.4.5", "1..2", ".1", "1.", "99./../../x", "1.0.0-beta", "+1.2", "-1",
                              "1/2", "1.2\n", " 1.2", "١.٢"}) {
        EXPECT_FALSE(isPlainVersion(other)) << '"' << other << '"';
    }
}

}  // namespace
}  // namespace tickwell
