/*
 * Checks the strip key that the other fader types are built on: its JSON form, equality and hash,
 * sort order, and labels. A strip is a kind, an index and an optional aux, where no aux means the
 * strip itself, -1 its pan, and other values a send. Reading accepts any integers, so range checks
 * such as auxIsValid() are separate questions asked later. Equality and ordering deliberately
 * disagree about a strip and its pan, which affects the choice of container and sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "FaderTrackPrinting.hpp"
#include "faders/FaderTrack.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

const FaderTrack channel5{FaderTrack::channel, 4};
const FaderTrack channel5Pan{FaderTrack::channel, 4, -1};

TEST(FaderTrack, StoresTheStripWithoutAnAuxMember) {
    // An absent aux is left out of the object instead of being written as null, although null is
    // accepted when reading.
    EXPECT_EQ(json(channel5), json::parse(R"({"type":0,"idx":4})"));
    EXPECT_EQ(json(channel5Pan), json::parse(R"({"type":0,"idx":4,"aux":-1})"));
    EXPECT_EQ(json(FaderTrack{FaderTrack::mon, 2, 7}), json::parse(R"({"type":25,"idx":2,"aux":7})"));
}

TEST(FaderTrack, ReadsAMissingOrNullAuxAsTheStripAndIgnoresOtherMembers) {
    EXPECT_EQ(json::parse(R"({"type":0,"idx":4,"aux":null})").get<FaderTrack>(), channel5);
    EXPECT_EQ(json::parse(R"({"idx":4,"type":0,"colour":"red"})").get<FaderTrack>(), channel5);
    EXPECT_EQ(json::parse(R"({"type":0,"idx":4,"aux":-1})").get<FaderTrack>(), channel5Pan);
}

TEST(FaderTrack, SurvivesAJsonRoundTripWithAnyIntegers) {
    // Kind 7, aux -2 and the 64-bit limits are all stored and read back unchanged, so unusable
    // strips survive loading until something else filters them.
    const FaderTrack tracks[] = {
        channel5,
        channel5Pan,
        {FaderTrack::matrix, 511, 63},
        {7, 0},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), -2},
    };
    for (const FaderTrack& track : tracks) {
        EXPECT_EQ(json::parse(json(track).dump()).get<FaderTrack>(), track);
    }
}

TEST(FaderTrack, RefusesMissingOrMistypedFieldsAndFailsWhatContainsThem) {
    // An integer is required, not just a number: the json library's plain conversion would turn
    // 4.5 into 4 without an error, so the type has to be looked at first.
    const char* refused[] = {
        R"({"idx":4})",
        R"({"type":0})",
        R"({"type":"0","idx":4})",
        R"({"type":0,"idx":4.5})",
        R"({"type":0,"idx":true})",
        R"({"type":0,"idx":4,"aux":"send"})",
        R"({"type":0,"idx":4,"aux":1.5})",
        R"([0,4])",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(json::parse(text).get<FaderTrack>(), json::exception);
    }
    // One incomplete element makes the whole vector throw; the valid strip before it is not
    // returned.
    EXPECT_THROW((json::parse(R"([{"type":0,"idx":1},{"type":0}])").get<std::vector<FaderTrack>>()), json::exception);
}

TEST(FaderTrack, KeepsAStripAndItsPanAsDifferentKeysThatNeitherSortsBefore) {
    std::unordered_map<FaderTrack, double> levels;
    levels[channel5] = -3;
    levels[channel5Pan] = -15;
    // An explicit nullopt is the same key as channel5, so this overwrites -3 with -6 and the map
    // stays at two entries.
    levels[FaderTrack{FaderTrack::channel, 4, std::nullopt}] = -6;
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at(channel5), -6);
    EXPECT_NE(channel5, channel5Pan);
    EXPECT_NE(std::hash<FaderTrack>{}(channel5), std::hash<FaderTrack>{}(channel5Pan));

    // Neither sorts before the other although they are unequal, so an ordered set or map using
    // this comparison would merge a strip with its pan. Both <= and >= hold for the pair, which
    // means they cannot be read as "less or equal by ==".
    EXPECT_FALSE(channel5 < channel5Pan);
    EXPECT_FALSE(channel5Pan < channel5);
    EXPECT_TRUE(channel5 <= channel5Pan);
    EXPECT_TRUE(channel5Pan >= channel5);
    EXPECT_FALSE(channel5 > channel5Pan);
}

TEST(FaderTrack, SortsByKindInSupportedOrderThenIndexThenAux) {
    // Kinds follow a fixed order rather than their numbers: mon is stored as 25 but precedes
    // matrix. Unsupported kinds come last, and a plain strip precedes its sends.
    const std::vector<FaderTrack> expected = {
        {FaderTrack::channel, 0},
        {FaderTrack::channel, 0, 0},
        {FaderTrack::channel, 0, 5},
        {FaderTrack::channel, 1},
        {FaderTrack::group, 0},
        {FaderTrack::fx, 3},
        {FaderTrack::mon, 0},
        {FaderTrack::matrix, 0},
        {FaderTrack::lr, 0},
        {FaderTrack::center, 0},
        {FaderTrack::mono, 0},
        {7, 0},
        {30, 1},
    };
    std::vector<FaderTrack> shuffled(expected.rbegin(), expected.rend());
    // Reversing and rotating gives a fixed disorder, so a failure can be repeated exactly.
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, expected);

    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(expected[i] < expected[i + 1]);
        EXPECT_TRUE(expected[i + 1] > expected[i]);
        EXPECT_TRUE(expected[i] <= expected[i + 1]);
        EXPECT_FALSE(expected[i] >= expected[i + 1]);
    }
}

TEST(FaderTrack, OrdersUnsupportedKindsByIndexAloneAndKeepsAStripBesideItsPanInAStableSort) {
    // Kind 30 sorts before kind 7 here because only the index, 0 against 1, decides between
    // unsupported kinds.
    EXPECT_TRUE((FaderTrack{30, 0} < FaderTrack{7, 1}));
    EXPECT_FALSE((FaderTrack{7, 1} < FaderTrack{30, 1}));
    EXPECT_FALSE((FaderTrack{30, 1} < FaderTrack{7, 1}));

    std::vector<FaderTrack> tracks = {{0, 1}, channel5Pan, {0, 4, 2}, channel5};
    std::stable_sort(tracks.begin(), tracks.end());
    // The pan was given before channel5 and stays there, since the two tie. An unstable sort could
    // swap them, so code that relies on their order needs stable_sort.
    EXPECT_EQ(tracks, (std::vector<FaderTrack>{{0, 1}, channel5Pan, channel5, {0, 4, 2}}));
}

TEST(FaderTrack, TellsStripsPansAndSendsApart) {
    struct Row {
        std::optional<std::int64_t> aux;
        bool isSend;
        bool isPan;
        bool auxIsValid;
    };
    // A pan also counts as a send, so code that wants real sends only must test isPan() as well.
    // Valid aux values run from -1 to 63, and a missing aux is valid.
    const Row rows[] = {
        {std::nullopt, false, false, true},
        {-1, true, true, true},
        {0, true, false, true},
        {63, true, false, true},
        {64, true, false, false},
        {-2, true, false, false},
    };
    for (const Row& row : rows) {
        const FaderTrack track{FaderTrack::group, 2, row.aux};
        SCOPED_TRACE(row.aux.value_or(999));
        EXPECT_EQ(track.isSend(), row.isSend);
        EXPECT_EQ(track.isPan(), row.isPan);
        EXPECT_EQ(track.auxIsValid(), row.auxIsValid);
        EXPECT_EQ(track.source(), (FaderTrack{FaderTrack::group, 2}));
        // pan() replaces whatever aux the given lane has, so it can be called on a send too.
        EXPECT_EQ(FaderTrack::pan(track), (FaderTrack{FaderTrack::group, 2, -1}));
    }
}

TEST(FaderTrack, LabelsStripsByKindAndOneBasedNumber) {
    struct Row {
        FaderTrack track;
        const char* label;
    };
    // The aux never shows in the label. L/R, C and Mono carry no number whatever their index, and
    // an unsupported kind is written as kind/number, so -3 with index -5 gives "-3/-4". The
    // largest index plus one exceeds a signed 64-bit integer, so the sum must not be formed in
    // that type.
    const Row rows[] = {
        {{FaderTrack::channel, 0}, "Ch 1"},
        {{FaderTrack::channel, 11, 3}, "Ch 12"},
        {{FaderTrack::channel, 11, -1}, "Ch 12"},
        {{FaderTrack::group, 1}, "Group 2"},
        {{FaderTrack::fx, 7}, "FX 8"},
        {{FaderTrack::lr, 0}, "L/R"},
        {{FaderTrack::lr, 5}, "L/R"},
        {{FaderTrack::center, 0}, "C"},
        {{FaderTrack::mono, 2}, "Mono"},
        {{FaderTrack::matrix, 3}, "Matrix 4"},
        {{FaderTrack::mon, 15}, "Mon 16"},
        {{7, 0}, "7/1"},
        {{-3, -5}, "-3/-4"},
        {{FaderTrack::channel, std::numeric_limits<std::int64_t>::max()}, "Ch 9223372036854775808"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.track.shortLabel(), row.label);
    }
}

TEST(FaderTrack, RecognisesTheConsolesDefaultNamesForItsIndexOnly) {
    const FaderTrack first{FaderTrack::channel, 0};
    const FaderTrack third{FaderTrack::channel, 2};
    // The kind is not compared: a channel with index 0 also accepts "Group 1", and an empty name
    // counts as default.
    for (const char* name : {"", "Channel 1", "Group 1", "Fx 1", "FX 1", "Mon 1", "Matrix 1", "L/R", "LR", "C", "Mono",
                             "Center"}) {
        EXPECT_TRUE(first.isDefaultName(name)) << name;
    }
    EXPECT_TRUE(third.isDefaultName("Group 3"));
    // Apart from the listed spellings the match is exact: no trimming, no change of case, and no
    // prefix match that would let "Channel 10" pass for 1.
    for (const char* name : {"channel 1", "Channel 2", "Channel 1 ", " Channel 1", "Channel 10", "Channel ", "Aino",
                             "CENTER", "Ch 1"}) {
        EXPECT_FALSE(first.isDefaultName(name)) << name;
    }
}

}  // namespace
}  // namespace tickwell
