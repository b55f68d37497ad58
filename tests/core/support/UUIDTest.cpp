/*
 * Checks that a UUID holds sixteen bytes, prints as upper-case hexadecimal in 8-4-4-4-12 form and
 * parses that form in either case. Random ones must carry the version 4 marks. UUID::parse answers
 * bad text with an empty result, while reading from JSON throws, so the same kind of mistake shows
 * up differently on the two paths.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_set>

#include "support/UUID.hpp"

namespace tickwell {
namespace {

using namespace std::string_literals;

TEST(UUID, RandomIdentifiersAreVersion4AndDistinct) {
    std::set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID uuid = UUID::random();
        // The version is the high half of byte 6, the digit that opens the third group of the
        // text.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4) << uuid.text();
        // The mask keeps the top two bits, which must be 10, so the fourth group begins with 8, 9,
        // A or B.
        EXPECT_EQ(uuid.bytes()[8] & 0xC0, 0x80) << uuid.text();  // RFC 4122 variant
        // The set relies on the ordering of UUID; a duplicate would be dropped and leave fewer
        // than 1000.
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(UUID, PrintsUpperCaseEightFourFourFourTwelve) {
    // The bytes print in storage order without swapping: 6b a7 b8 10 becomes the first group,
    // 6BA7B810.
    const UUID uuid(UUID::Bytes{0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1, 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8});
    EXPECT_EQ(uuid.text(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    // A default-constructed UUID is all zero bits, not a random one.
    EXPECT_EQ(UUID().text(), "00000000-0000-0000-0000-000000000000");
}

TEST(UUID, ReadsEitherCaseAsTheSameIdentifier) {
    const auto upper = UUID::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    const auto lower = UUID::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    const auto mixed = UUID::parse("6Ba7B810-9dAd-11D1-80b4-00C04fD430c8");
    ASSERT_TRUE(upper && lower && mixed);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(*upper, *mixed);
    EXPECT_EQ(lower->text(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    // Case is lost when parsing, so the three hash and compare alike and the set keeps one.
    EXPECT_EQ(std::unordered_set<UUID>({*upper, *lower, *mixed}).size(), 1u);
}

TEST(UUID, RefusesEveryOtherText) {
    // Several of these have the right length of 36, among them the misplaced dash and the embedded
    // NUL, so a length check alone would let them through. The s suffix keeps the characters after
    // the NUL, where a plain C string would end.
    const std::string texts[] = {
        "",
        "6BA7B810-9DAD-11D1-80B4-00C04FD430C",     // one digit short
        "6BA7B810-9DAD-11D1-80B4-00C04FD430C80",   // one digit long
        "6BA7B8109DAD11D180B400C04FD430C8",        // no dashes
        "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}",  // braces
        " 6BA7B810-9DAD-11D1-80B4-00C04FD430C8",   // leading space
        "6BA7B810-9DAD-11D1-80B4-00C04FD430C ",    // trailing space in place of a digit
        "6BA7B810-9DAD-11D1-80B4-00C04FD430CG",    // not hexadecimal
        "6BA7B810+9DAD-11D1-80B4-00C04FD430C8",    // wrong separator
        "6BA7B81-09DAD-11D1-80B4-00C04FD430C8",    // dash in the wrong place
        "6BA7B810-9DAD-11D1-80B4-00C04FD430\0" "8"s,  // embedded NUL
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(UUID::parse(text));
    }
}

TEST(UUID, StoresAsItsUpperCaseText) {
    const UUID uuid = UUID::random();
    const nlohmann::json stored = uuid;
    ASSERT_TRUE(stored.is_string());
    EXPECT_EQ(stored.get<std::string>(), uuid.text());
    EXPECT_EQ(stored.get<UUID>(), uuid);
    // Lower-case stored text is accepted, but it is written back in upper case.
    EXPECT_EQ(nlohmann::json("6ba7b810-9dad-11d1-80b4-00c04fd430c8").get<UUID>().text(),
              "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
}

TEST(UUID, RefusesStoredValuesThatAreNotIdentifierText) {
    // The array holds valid text, yet it is refused because the value itself is not a string.
    for (const nlohmann::json& stored : {nlohmann::json(42), nlohmann::json(nullptr), nlohmann::json("not-an-id"),
                                         nlohmann::json::array({"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_THROW(stored.get<UUID>(), nlohmann::json::exception);
    }
}

}  // namespace
}  // namespace tickwell
