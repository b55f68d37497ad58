/*
 * Checks the strict layer over nlohmann::json: typed reads and writes of scalars, optionals,
 * arrays, integer-keyed maps and byte strings, and a parser with a nesting limit. Typed reads
 * report a mismatch by throwing json::exception, whereas Json::parse returns a discarded value.
 * The container tests go through the same as, encode, readOptional and writeOptional calls as the
 * scalar ones, so element rules carry over to nested types.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/Json.hpp"
#include "support/JsonParse.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

TEST(Json, RefusesWrongTypesInsteadOfCoercingThem) {
    // nlohmann's own get<int> would turn 1.5 into 1 and true into 1; the strict read throws for
    // both.
    EXPECT_THROW(Json::as<int>(json(1.5)), json::exception);
    EXPECT_THROW(Json::as<int>(json(true)), json::exception);
    EXPECT_THROW(Json::as<int>(json("1")), json::exception);
    EXPECT_THROW(Json::as<bool>(json(1)), json::exception);
    EXPECT_THROW(Json::as<std::string>(json(5)), json::exception);
    EXPECT_THROW(Json::as<double>(json("0.5")), json::exception);
    // 200 is a whole number but exceeds the int8_t maximum of 127, so the range is checked as well
    // as the type.
    EXPECT_THROW(Json::as<std::int8_t>(json(200)), json::exception);
    // Whole numbers are accepted where a double is wanted, since JSON text may write 2.0 as 2.
    EXPECT_EQ(Json::as<double>(json(2)), 2.0);
}

TEST(Json, ReadsOptionalKeysAsAbsentWhenMissingOrNull) {
    const json object = json::parse(R"({"a": null, "b": 3})");
    // Null and a missing key both read as nullopt here, while the plain read below throws for both
    // of them and for a container that is not an object.
    EXPECT_EQ(Json::readOptional<int>(object, "a"), std::nullopt);
    EXPECT_EQ(Json::readOptional<int>(object, "missing"), std::nullopt);
    EXPECT_EQ(Json::readOptional<int>(object, "b"), 3);
    EXPECT_THROW(Json::read<int>(object, "missing"), json::exception);
    EXPECT_THROW(Json::read<int>(object, "a"), json::exception);
    EXPECT_THROW(Json::read<int>(json::array(), "b"), json::exception);
}

// Presence decides, not the value: an empty optional writes no key at all, not even a null.
TEST(Json, WritesPresentOptionalsEvenWhenFalseZeroOrEmpty) {
    json object = json::object();
    Json::writeOptional(object, "flag", std::optional<bool>(false));
    Json::writeOptional(object, "count", std::optional<int>(0));
    Json::writeOptional(object, "text", std::optional<std::string>(""));
    Json::writeOptional(object, "absent", std::optional<int>());
    EXPECT_EQ(object, json::parse(R"({"flag": false, "count": 0, "text": ""})"));
}

TEST(Json, ReadsArraysElementByElementAsStrictly) {
    EXPECT_EQ(Json::as<std::vector<int>>(json::parse("[1, 2, 3]")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Json::as<std::vector<std::vector<int>>>(json::parse("[[1], []]")), (std::vector<std::vector<int>>{{1}, {}}));
    EXPECT_THROW(Json::as<std::vector<int>>(json::parse("[1, 1.5]")), json::exception);
    EXPECT_THROW(Json::as<std::vector<int>>(json::parse("[true]")), json::exception);
    // An object with the key "0" is not taken for an array.
    EXPECT_THROW(Json::as<std::vector<int>>(json::parse(R"({"0": 1})")), json::exception);
    // An empty vector must become [] and not null, or reading it back as a vector would fail.
    EXPECT_EQ(Json::encode(std::vector<int>{}), json::array());
}

TEST(Json, StoresIntegerKeyedMapsAsObjectsWithDecimalKeys) {
    // By default nlohmann stores a map whose keys are not strings as an array of pairs. The stored
    // object sorts its keys as text, "100000" before "12", yet reading restores the numeric order.
    const std::map<std::int64_t, std::string> names{{-3, "C"}, {1, "A"}, {12, "B"}, {100000, "D"}};
    const json stored = Json::encode(names);
    EXPECT_EQ(stored, json::parse(R"({"-3": "C", "1": "A", "12": "B", "100000": "D"})"));
    EXPECT_EQ((Json::as<std::map<std::int64_t, std::string>>(stored)), names);
    EXPECT_EQ(Json::encode(std::map<int, int>{}), json::object());

    json object = json::object();
    Json::writeOptional(object, "names", std::optional(names));
    EXPECT_EQ(object["names"], stored);
    EXPECT_EQ((Json::readOptional<std::map<std::int64_t, std::string>>(object, "names")), names);
}

TEST(Json, ReadsDecimalKeysWithLeadingZerosAsTheirNumber) {
    EXPECT_EQ((Json::as<std::map<int, int>>(json::parse(R"({"007": 7, "-0": 0})"))), (std::map<int, int>{{0, 0}, {7, 7}}));
}

TEST(Json, RefusesMapKeysThatAreNotWholeNumbers) {
    // The last two lie one past either end of a 32-bit int. The digit before them is a decimal
    // digit in Unicode but not in ASCII, so it is refused too.
    const char* keys[] = {"", "a", "1.0", "1e3", "+1", " 1", "1 ", "0x10", "1_000", "٣", "2147483648", "-2147483649"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const json stored = json{{key, 1}};
        EXPECT_THROW((Json::as<std::map<int, int>>(stored)), json::exception);
    }
}

TEST(Json, RefusesMapsWhoseKeysNameOneNumberTwice) {
    // "7" and "07" are different keys to JSON but the same int, so accepting the object would
    // silently lose one of the two values.
    EXPECT_THROW((Json::as<std::map<int, std::string>>(json::parse(R"({"7": "a", "07": "b"})"))), json::exception);
}

TEST(Json, RefusesMapsWithWrongValueTypes) {
    EXPECT_THROW((Json::as<std::map<int, std::string>>(json::parse(R"({"1": 5})"))), json::exception);
    // This is the array of pairs that nlohmann itself would write for such a map.
    EXPECT_THROW((Json::as<std::map<int, std::string>>(json::parse(R"([[1, "A"]])"))), json::exception);
}

TEST(Json, StoresByteStringsAsBase64Text) {
    const Json::Bytes bytes{0x00, 0xFF, 0x10};
    // The bits of 00 FF 10 regroup into the sixes 0, 15, 60 and 16, which are the symbols A, P, 8
    // and Q.
    EXPECT_EQ(Json::encode(bytes), json("AP8Q"));
    EXPECT_EQ(Json::as<Json::Bytes>(json("AP8Q")), bytes);
    EXPECT_EQ(Json::as<Json::Bytes>(json("")), Json::Bytes{});
    EXPECT_EQ(Json::encode(std::vector<Json::Bytes>{bytes, {}}), json::parse(R"(["AP8Q", ""])"));
    EXPECT_EQ(Json::as<std::vector<Json::Bytes>>(json::parse(R"(["AP8Q", ""])")), (std::vector<Json::Bytes>{bytes, {}}));

    json object = json::object();
    Json::writeOptional(object, "data", std::optional(bytes));
    EXPECT_EQ(object, json::parse(R"({"data": "AP8Q"})"));
}

TEST(Json, RefusesByteStringsThatAreNotBase64Text) {
    // A byte string has one stored form, so a list of numbers is refused even when each fits a
    // byte.
    EXPECT_THROW(Json::as<Json::Bytes>(json::parse("[0, 255, 16]")), json::exception);
    EXPECT_THROW(Json::as<Json::Bytes>(json("AP8")), json::exception);
    EXPECT_THROW(Json::as<Json::Bytes>(json("AP8Q\n")), json::exception);
}

// Nested arrays and objects, `depth` levels deep.
std::string nested(int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

// Objects nested `depth` levels deep, each the value of the key "a" of the one around it.
std::string nestedObjects(int depth) {
    std::string text;
    // Every level but the innermost opens with its key: depth 3 gives {"a": {"a": { and then three
    // closing braces.
    for (int i = 0; i < depth; ++i) text += i + 1 < depth ? R"({"a": )" : "{";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

TEST(Json, RefusesNestingDeeperThanAnyStoredFormUsesWithoutOverflowingTheStack) {
    // The two string cases sit on either side of the limit. With the escaped quote, the outer
    // array plus maxDepth - 1 levels makes exactly maxDepth, so counting the brackets in the
    // string would refuse it. With the escaped backslash the total is maxDepth + 1, and missing
    // the end of the string would hide the nesting. The huge inputs would exhaust the stack of a
    // parser that recursed once per level.
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {nested(Json::maxDepth, '[', ']'), false},
        {nested(Json::maxDepth + 1, '[', ']'), true},
        {nestedObjects(Json::maxDepth), false},
        {nestedObjects(Json::maxDepth + 1), true},
        // Brackets inside strings do not nest, also after an escaped quote; a string that ends in
        // an escaped backslash still ends at its quote.
        {R"(["\"[[[[", )" + nested(Json::maxDepth - 1, '[', ']') + "]", false},
        {R"(["\\", )" + nested(Json::maxDepth, '[', ']') + "]", true},
        {nested(100'000, '[', ']'), true},
        {"{\"key\": " + nested(3'500'000, '[', ']') + "}", true},
        {"[" + std::string(100'000, '{') + "}", true},  // deep and cut off
        {R"({"a": [1, {"b": [2]}], "c": "[[[[[["})", false},
        {"not json", true},
    };
    for (const auto& c : cases) {
        const json document = Json::parse(c.text);
        // The message is cut to 40 characters because the longest text has over seven million.
        EXPECT_EQ(document.is_discarded(), c.refused) << c.text.substr(0, 40);
        if (!c.refused) {
            // Accepted text must give the same document as nlohmann's parser, so the depth check
            // may not alter anything.
            EXPECT_EQ(document, json::parse(c.text));
        }
    }
}

}  // namespace
}  // namespace tickwell
