/*
 * These tests pin down the take as a value: how its length and end follow from its byte strings,
 * which field values count as sane, and what copying and comparing do. The JSON tests then fix the
 * stored form in both directions. Reading and judging are separate steps there: a record of the
 * wrong shape throws, while one that is well formed but inconsistent is read and left for isSane
 * to reject.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "TakeFixtures.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {
namespace {

using namespace testkit;
using nlohmann::json;

// The end is start + count / rate, here 10 + 50 / 25 = 12. Without byte strings the count is 0, so
// the end equals the start and no first string may be touched.
TEST(LevelTake, CountsTheColumnsOfItsFirstByteStringAndEndsAfterThem) {
    const LevelTake take = makeTake(10, 25, {ch1, ch2}, {counting(50), counting(50)});
    EXPECT_EQ(take.count(), 50u);
    EXPECT_EQ(take.end(), 12);

    const LevelTake empty = makeTake(7, 25, {}, {});
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.end(), 7);
    EXPECT_TRUE(empty.isSane());
}

// Accepted are starts from 0 up to but not including 86400 s, rates above 0 and up to 50, at most
// 999 tracks, and one string per track, all of equal length. NaN compares false with everything,
// so a check written as "reject if below or above" would let it pass.
TEST(LevelTake, IsSaneOnlyWithinTheDayUpToFiftyColumnsAndWithMatchingStrings) {
    const auto takeWith = [](double start, double rate, std::size_t tracks, std::vector<std::size_t> lengths) {
        // Every track is ch1, so the row with 999 tracks also shows that repeated tracks do not
        // make a take insane.
        LevelTake take{UUID::random(), start, rate, std::vector<FaderTrack>(tracks, ch1), {}};
        for (std::size_t length : lengths) take.data.emplace_back(Bytes(length, 1));
        return take;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        LevelTake take;
        bool sane;
    } rows[] = {
        {"start 0", takeWith(0, 25, 1, {10}), true},
        {"start minus zero", takeWith(-0.0, 25, 1, {10}), true},
        {"start just before midnight", takeWith(86399.99, 25, 1, {10}), true},
        {"start at midnight", takeWith(86400, 25, 1, {10}), false},
        {"negative start", takeWith(-0.01, 25, 1, {10}), false},
        {"start not a number", takeWith(nan, 25, 1, {10}), false},
        {"infinite start", takeWith(inf, 25, 1, {10}), false},
        {"rate 50", takeWith(0, 50, 1, {10}), true},
        {"rate 50.5", takeWith(0, 50.5, 1, {10}), false},
        {"rate 0", takeWith(0, 0, 1, {10}), false},
        {"negative rate", takeWith(0, -25, 1, {10}), false},
        {"rate not a number", takeWith(0, nan, 1, {10}), false},
        {"999 tracks", takeWith(0, 25, 999, std::vector<std::size_t>(999, 2)), true},
        {"1000 tracks", takeWith(0, 25, 1000, std::vector<std::size_t>(1000, 2)), false},
        {"more tracks than strings", takeWith(0, 25, 2, {10}), false},
        {"more strings than tracks", takeWith(0, 25, 1, {10, 10}), false},
        {"strings of different lengths", takeWith(0, 25, 2, {10, 11}), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.take.isSane(), row.sane) << row.what;
    }
}

// 180000 columns are an hour at 50 per second. Comparing addresses rather than contents proves
// that copying a list of takes does not duplicate those bytes.
TEST(LevelTake, CopiesShareTheirLevelBytes) {
    const LevelTake take = makeTake(0, 50, {ch1, ch2}, {counting(180000), counting(180000)});
    const std::vector<LevelTake> snapshot{take};
    const std::vector<LevelTake> copy = snapshot;
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(copy[0].data[k].bytes().data(), take.data[k].bytes().data());
    }
}

TEST(LevelTake, EqualsAnotherWithTheSameFieldsWhetherOrNotTheBytesAreShared) {
    const LevelTake take = makeTake(1, 25, {ch1}, {counting(10)});
    LevelTake twin = take;
    // A newly built LevelBytes replaces the shared one, so equality has to come from comparing
    // contents.
    twin.data = {LevelBytes(counting(10))};
    EXPECT_EQ(twin, take);

    // Each call changes one field of a fresh copy, so an inequality below can only come from that
    // field.
    const auto changed = [&](auto change) {
        LevelTake other = take;
        change(other);
        return other;
    };
    // The id takes part in equality: two takes with the same levels but different ids are not
    // equal.
    EXPECT_NE(changed([](LevelTake& t) { t.id = UUID::random(); }), take);
    EXPECT_NE(changed([](LevelTake& t) { t.start = 1.5; }), take);
    EXPECT_NE(changed([](LevelTake& t) { t.rate = 50; }), take);
    EXPECT_NE(changed([](LevelTake& t) { t.tracks = {ch2Pan}; }), take);
    EXPECT_NE(changed([](LevelTake& t) { t.data = {LevelBytes(counting(10, 1))}; }), take);
    EXPECT_NE(changed([](LevelTake& t) { t.data = {LevelBytes(counting(9))}; }), take);
}

// The first track has no "aux" key and reads as ch1; the second has -1 and reads as ch2Pan. Each
// data string is the padded base64 of one track's bytes, in the order of the tracks.
const char* const storedTake = R"({
  "id": "5E0A4F2C-9B1D-4E3A-8C7F-0123456789AB",
  "start": 3600.5,
  "rate": 25,
  "tracks": [{"type": 0, "idx": 0}, {"type": 0, "idx": 1, "aux": -1}],
  "data": ["AAH//w==", "CQAACQ=="]
})";

TEST(LevelTakeJson, ReadsAndWritesTheStoredForm) {
    const LevelTake expected{*UUID::parse("5E0A4F2C-9B1D-4E3A-8C7F-0123456789AB"), 3600.5, 25, {ch1, ch2Pan},
                             {LevelBytes({0, 1, 255, 255}), LevelBytes({9, 0, 0, 9})}};
    EXPECT_EQ(json::parse(storedTake).get<LevelTake>(), expected);
    // Comparing parsed documents leaves key order and spacing out of it, and 25 equals 25.0. It
    // also shows that the writer omits "aux" for a plain channel, since an extra key would make
    // the objects differ.
    EXPECT_EQ(json(expected), json::parse(storedTake));
}

TEST(LevelTakeJson, SurvivesARoundTripThroughText) {
    const LevelTake takes[] = {
        makeTake(0, 50, {ch1}, {counting(1000)}),
        makeTake(86399.98, 25, {ch1, ch2, group1}, {counting(3), Bytes{}, Bytes(3, 0)}),
        makeTake(12.345678901234567, 12.5, {}, {}),
    };
    for (const LevelTake& take : takes) {
        EXPECT_EQ(json::parse(json(take).dump()).get<LevelTake>(), take);
    }
}

TEST(LevelTakeJson, ReadsAnyCaseOfIdAndIgnoresUnknownKeys) {
    json stored = json::parse(storedTake);
    stored["id"] = "5e0a4f2c-9b1d-4e3a-8c7f-0123456789ab";
    stored["colour"] = "red";
    EXPECT_EQ(stored.get<LevelTake>().id, *UUID::parse("5E0A4F2C-9B1D-4E3A-8C7F-0123456789AB"));
}

TEST(LevelTakeJson, RefusesMissingKeysWrongTypesBadIdsAndBadBase64) {
    // Returns the stored take with one key replaced, or removed when the value is the discarded
    // marker. Null cannot serve as that marker because one of the rows stores a real null.
    const auto with = [](const char* key, json value) {
        json stored = json::parse(storedTake);
        if (value.is_discarded()) {
            stored.erase(key);
        } else {
            stored[key] = std::move(value);
        }
        return stored;
    };
    const json missing(json::value_t::discarded);
    // Each row spoils a single key, except the last, which is no object at all. The base64 rows
    // cover missing padding, a trailing line break and plain numbers in place of text.
    const json refused[] = {
        with("id", missing),
        with("start", missing),
        with("rate", missing),
        with("tracks", missing),
        with("data", missing),
        with("id", "not-a-uuid"),
        with("id", 12),
        with("start", "3600"),
        with("rate", nullptr),
        with("tracks", json::array({json{{"type", 0}}})),
        with("data", json::array({"AAF//w", "CQAACQ=="})),
        with("data", json::array({"AAH//w==\n", "CQAACQ=="})),
        with("data", json::array({json::array({0, 1, 255, 255}), "CQAACQ=="})),
        json::array(),
    };
    for (const json& stored : refused) {
        SCOPED_TRACE(stored.dump());
        // json::exception is the base of the library's errors, so a missing key and a wrong type
        // both match. Failures found by the take's own reading code, such as a bad id, must throw
        // from that family too.
        EXPECT_THROW(stored.get<LevelTake>(), json::exception);
    }
    // One string for two tracks reads, and is then turned away as not sane.
    EXPECT_FALSE(with("data", json::array({"AAH//w=="})).get<LevelTake>().isSane());
}

}  // namespace
}  // namespace tickwell
