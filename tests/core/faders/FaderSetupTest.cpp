/*
 * Checks a fader setup in three roles: as stored JSON, as input to cleaning, and as the source of
 * answers about single lanes. Reading forgives absent or null top-level keys but throws on a wrong
 * type, while values that are well typed yet out of range are left for cleaned() to drop or limit.
 * fullDocument and fullSetup() describe the same setup as text and as an object, so a new field
 * has to go into both. Every test builds its own setups, and the shared constants are never
 * changed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderSetup.hpp"

namespace tickwell {
namespace {

using nlohmann::json;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::group1;
using testkit::id;

const FaderTrack send5{FaderTrack::channel, 0, 5};
const FaderTrack fx2{FaderTrack::fx, 1};

// Repeats a whole string, so one "character" may span several bytes and the result can be much
// longer in bytes than count. A count of zero or less gives an empty string.
std::string repeated(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += character;
    return text;
}

// Passes the colour and time on unchecked, so tests can build markers that isSane() refuses or
// cleaned() has to alter.
TimeMarker marker(int n, Timecode tc, std::string name = "Verse", std::int64_t color = 1) {
    return {id(n), tc, std::move(name), color};
}

TEST(TimeMarker, StoresAllFourMembersAndReadsThemBack) {
    const TimeMarker intro = marker(1, {1, 2, 3, 4}, "Intro – kõik", 2);
    const json stored = intro;
    EXPECT_EQ(stored, json::parse(R"({"id":"00000000-0000-4000-8000-000000000001","tc":{"h":1,"m":2,"s":3,"f":4},
        "name":"Intro – kõik","color":2})"));
    // Going through dump() and parse() also takes the non-ASCII name through real UTF-8 text,
    // which comparing json values alone would not do.
    EXPECT_EQ(json::parse(stored.dump()).get<TimeMarker>(), intro);
}

TEST(TimeMarker, RefusesAMissingOrMistypedMemberAndWithItTheWholeList) {
    testkit::expectStrictMembers<TimeMarker>(
        marker(1, {1, 2, 3, 4}),
        {{"id", "intro"}, {"tc", "01:02:03:04"}, {"name", 5}, {"color", 1.5}, {"color", "red"}, {"name", nullptr}});
}

TEST(TimeMarker, IsSaneForATimeOfOneDayAndANameOfFewerThan200Characters) {
    struct Row {
        const char* what;
        TimeMarker marker;
        bool sane;
    };
    // The name limit counts what a reader sees as one character: 199 times "e" plus a combining
    // accent is 398 code points and 597 bytes, yet still passes. Frames run to 59 whatever the
    // show's rate, and colour plays no part, since 99 passes here and is only limited by
    // FaderSetup::cleaned().
    const Row rows[] = {
        {"the day's last frame", marker(1, {23, 59, 59, 59}), true},
        {"midnight at the day's end", marker(1, {24, 0, 0, 0}), false},
        {"hour 25", marker(1, {25, 0, 0, 0}), false},
        {"a negative second", marker(1, {0, 0, -1, 0}), false},
        {"frame 60", marker(1, {0, 0, 0, 60}), false},
        {"199 characters", marker(1, {}, repeated("a", 199)), true},
        {"200 characters", marker(1, {}, repeated("a", 200)), false},
        {"199 characters of several bytes each", marker(1, {}, repeated("e\xCC\x81", 199)), true},
        {"any colour", marker(1, {}, "x", 99), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.marker.isSane(), row.sane) << row.what;
    }
}

TEST(FaderSetup, ReadsAnEmptyObjectAsTheEmptySetupAndWritesTwelveKeysWithoutFps) {
    EXPECT_EQ(json::object().get<FaderSetup>(), FaderSetup{});
    // An unset fps is left out rather than written as null, which is why the expected object has
    // twelve keys. The other fields are written even when empty or false.
    const json written = FaderSetup{};
    EXPECT_EQ(written, json::parse(R"({"noRead":[],"write":[],"writeNew":false,"shownSends":[],"open":[],
        "markers":[],"auto":[],"muteRows":[],"hidden":[],"hiddenRead":[],"rows":[],"latch":false})"));
}

// Optional members appear here only where they carry something: the first area has no "mute"
// because false is not written, and plain strips have no "aux". Adding either would break the
// comparison of written output with this text.
const char* const fullDocument = R"({
    "noRead": [{"type": 0, "idx": 0, "aux": -1}],
    "write": [{"type": 1, "idx": 2}],
    "writeNew": true,
    "shownSends": [{"type": 0, "idx": 0, "aux": 4}],
    "open": [{"type": 0, "idx": 0}],
    "markers": [{"id": "00000000-0000-4000-8000-000000000001", "tc": {"h": 1, "m": 2, "s": 3, "f": 4},
                 "name": "Intro", "color": 2}],
    "auto": [{"track": {"type": 0, "idx": 0}, "from": {"h": 0, "m": 0, "s": 10, "f": 0},
              "to": {"h": 0, "m": 0, "s": 20, "f": 0}},
             {"track": {"type": 0, "idx": 0}, "from": {"h": 0, "m": 0, "s": 5, "f": 0},
              "to": {"h": 0, "m": 0, "s": 8, "f": 12}, "mute": true}],
    "muteRows": [{"type": 0, "idx": 0, "aux": 4}],
    "hidden": [{"type": 2, "idx": 1}],
    "hiddenRead": [{"type": 2, "idx": 1}],
    "rows": [{"type": 6, "idx": 0}],
    "latch": true,
    "fps": 30
})";

FaderSetup fullSetup() {
    FaderSetup setup;
    setup.noRead = {channel1Pan};
    setup.write = {{FaderTrack::group, 2}};
    setup.writeNew = true;
    setup.shownSends = {{FaderTrack::channel, 0, 4}};
    setup.open = {channel1};
    setup.markers = {marker(1, {1, 2, 3, 4}, "Intro", 2)};
    // The area at 10 seconds stands before the one at 5 seconds, so a reader or writer that sorted
    // areas would fail the comparison with fullDocument.
    setup.autoRanges = {{channel1, {0, 0, 10, 0}, {0, 0, 20, 0}, false}, {channel1, {0, 0, 5, 0}, {0, 0, 8, 12}, true}};
    setup.muteRows = {{FaderTrack::channel, 0, 4}};
    setup.hidden = {fx2};
    setup.hiddenRead = {fx2};
    setup.rows = {{FaderTrack::matrix, 0}};
    setup.latch = true;
    setup.fps = 30;
    return setup;
}

TEST(FaderSetup, ReadsAndWritesEveryField) {
    const json document = json::parse(fullDocument);
    // Checking both directions separately matters: a field that was neither read nor written would
    // still survive a plain round trip from a default object. Key order is irrelevant, as json
    // objects compare by content.
    EXPECT_EQ(document.get<FaderSetup>(), fullSetup());
    EXPECT_EQ(json(fullSetup()), document);
}

TEST(FaderSetup, ReadsOlderDocumentsKeyByKey) {
    struct Row {
        const char* what;
        const char* document;
        FaderSetup want;
    };
    FaderSetup latchOnly;
    latchOnly.latch = true;
    latchOnly.noRead = {channel2};
    FaderSetup at25;
    at25.fps = 25;
    FaderSetup at24;
    at24.fps = 24;
    // A key that is absent, null or unknown leaves the default in place. An integer fps that is
    // not an accepted rate, such as 29, 0 or -25, counts as unset instead of failing the document,
    // so it equals FaderSetup{}.
    const Row rows[] = {
        {"a setup from before areas, markers and rows", R"({"noRead":[{"type":0,"idx":1}],"latch":true})", latchOnly},
        {"null for every key", R"({"noRead":null,"write":null,"writeNew":null,"markers":null,"auto":null,
            "latch":null,"fps":null})",
         FaderSetup{}},
        {"keys it does not know", R"({"zoom":3,"lanes":{"a":1}})", FaderSetup{}},
        {"fps 25", R"({"fps":25})", at25},
        {"fps 24", R"({"fps":24})", at24},
        {"fps 29 is no show rate", R"({"fps":29})", FaderSetup{}},
        {"fps 0", R"({"fps":0})", FaderSetup{}},
        {"fps -25", R"({"fps":-25})", FaderSetup{}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(json::parse(row.document).get<FaderSetup>(), row.want) << row.what;
    }
}

TEST(FaderSetup, RefusesTheWholeDocumentForAKeyOfTheWrongTypeOrABadElement) {
    // In contrast to an fps of 29, an fps of "25" or 2.5 has the wrong type and throws. The
    // leniency for absent keys stops at the top level: a marker without a name, an area without
    // "to" or a strip without "type" fails everything around it.
    const char* const documents[] = {
        R"({"latch":"true"})",
        R"({"writeNew":1})",
        R"({"noRead":{}})",
        R"({"rows":[{"idx":1}]})",
        R"({"hidden":[{"type":0,"idx":1,"aux":"5"}]})",
        R"({"markers":[{"id":"00000000-0000-4000-8000-000000000001","tc":{"h":0,"m":0,"s":0,"f":0},"color":1}]})",
        R"({"auto":[{"track":{"type":0,"idx":0},"from":{"h":0,"m":0,"s":1,"f":0}}]})",
        R"({"auto":[{"track":{"type":0,"idx":0},"from":{"h":0,"m":0,"s":1,"f":0},"to":{"h":0,"m":0,"s":2,"f":0},
            "mute":"yes"}]})",
        R"({"fps":"25"})",
        R"({"fps":2.5})",
        R"([])",
    };
    for (const char* document : documents) {
        // json::exception is the base of both the missing-key and the wrong-type errors, so either
        // will do. Parse errors derive from it too, so each text in the list must be valid JSON
        // for the check to concern the reading of fields.
        EXPECT_THROW(json::parse(document).get<FaderSetup>(), json::exception) << document;
    }
}

TEST(FaderSetup, CleanedKeepsInEachStripListOnlyTheKindsThatBelongThere) {
    const FaderTrack unsupported{7, 0};
    const FaderTrack idx512{FaderTrack::channel, 512};
    const FaderTrack idxMinus1{FaderTrack::channel, -1};
    const FaderTrack aux64{FaderTrack::channel, 0, 64};
    const FaderTrack auxMinus2{FaderTrack::channel, 0, -2};
    // Five of the eight entries fail on their own values: kind 7, index 512 or -1, and aux 64 or
    // -2. The valid ones stand out of order, with the send first, so the expectations also show
    // the sorting.
    const std::vector<FaderTrack> all{send5, channel1, channel1Pan, unsupported, idx512, idxMinus1, aux64, auxMinus2};

    FaderSetup setup;
    setup.noRead = setup.write = setup.open = setup.shownSends = setup.muteRows = setup.hidden = setup.rows = all;
    const FaderSetup clean = setup.cleaned();
    // Three lists accept a strip, its pan and its sends alike. Of the others, shownSends drops the
    // plain strip, muteRows drops the pan, and hidden and rows keep nothing but plain strips.
    const std::vector<FaderTrack> anyKind{channel1, channel1Pan, send5};
    EXPECT_EQ(clean.noRead, anyKind);
    EXPECT_EQ(clean.write, anyKind);
    EXPECT_EQ(clean.open, anyKind);
    EXPECT_EQ(clean.shownSends, (std::vector<FaderTrack>{channel1Pan, send5}));
    EXPECT_EQ(clean.muteRows, (std::vector<FaderTrack>{channel1, send5}));
    EXPECT_EQ(clean.hidden, (std::vector<FaderTrack>{channel1}));
    EXPECT_EQ(clean.rows, (std::vector<FaderTrack>{channel1}));
}

TEST(FaderSetup, CleanedRemovesRepeatsAndSortsStripLists) {
    FaderSetup setup;
    // Eight entries become six because channel2 and group1 each occur twice. The repeats are not
    // adjacent here, so removing neighbours would only work after sorting.
    setup.write = {group1, channel2, fx2, channel1, channel2, {FaderTrack::mon, 0}, {FaderTrack::lr, 0}, group1};
    EXPECT_EQ(setup.cleaned().write,
              (std::vector<FaderTrack>{channel1, channel2, group1, fx2, {FaderTrack::mon, 0}, {FaderTrack::lr, 0}}));
}

TEST(FaderSetup, CleanedKeepsHiddenReadOnlyForStripsStillHidden) {
    FaderSetup setup;
    // send5 is in both lists but may not stay in hidden, so it must not stay in hiddenRead either.
    // channel1 goes because it was never hidden, and the second group1 goes as a repeat.
    setup.hidden = {send5, channel2, group1};
    setup.hiddenRead = {group1, send5, channel1, group1};
    EXPECT_EQ(setup.cleaned().hiddenRead, (std::vector<FaderTrack>{group1}));
}

TEST(FaderSetup, CleanedDropsInsaneMarkersRenewsRepeatedIdsAndLimitsColours) {
    FaderSetup setup;
    // The first two markers fail isSane(), one for hour 24 and one for its 200 characters. The
    // remaining three include a shared id and colours on both sides of the accepted range.
    setup.markers = {marker(1, {24, 0, 0, 0}), marker(2, {0, 0, 1, 0}, repeated("x", 200)),
                     marker(3, {0, 5, 0, 0}, "late", 9), marker(3, {0, 1, 0, 0}, "early", -3),
                     marker(4, {0, 2, 0, 0}, "ok", 5)};
    const std::vector<TimeMarker> clean = setup.cleaned().markers;
    ASSERT_EQ(clean.size(), 3u);
    // Markers keep their given order, so the one at five minutes still precedes the one at one
    // minute. The first holder of an id keeps it, and colour 9 comes down to 5.
    EXPECT_EQ(clean[0], marker(3, {0, 5, 0, 0}, "late", 5));
    // The replacement id cannot be predicted, so this marker is checked member by member instead
    // of against a whole expected value.
    EXPECT_NE(clean[1].id, id(3));
    EXPECT_EQ(clean[1].name, "early");
    EXPECT_EQ(clean[1].color, 0);
    EXPECT_EQ(clean[2], marker(4, {0, 2, 0, 0}, "ok", 5));
}

TEST(FaderSetup, CleanedDropsAreasThatEndBeforeTheyStartOrLieOnStripsThatCannotPlay) {
    // An area must end strictly after it starts: equal times are dropped, while one frame, from 10
    // to 11, is enough.
    const AutoRange empty{channel1, {1, 0, 0, 10}, {1, 0, 0, 10}, false};
    const AutoRange oneFrame{channel1, {1, 0, 0, 10}, {1, 0, 0, 11}, false};
    const AutoRange backwards{channel1, {1, 0, 1, 0}, {1, 0, 0, 59}, true};
    AutoRange storedFalse{channel1Pan, {0, 0, 0, 0}, {0, 0, 1, 0}, false};
    storedFalse.mute = false;
    const AutoRange mute{send5, {0, 0, 0, 0}, {0, 0, 1, 0}, true};
    const AutoRange unsupported{{7, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, false};
    const AutoRange badAux{{FaderTrack::channel, 0, 64}, {0, 0, 0, 0}, {0, 0, 1, 0}, false};

    FaderSetup setup;
    setup.autoRanges = {empty, oneFrame, unsupported, backwards, oneFrame, storedFalse, badAux, mute};
    // Unlike strip lists, areas are neither sorted nor freed of repeats, so oneFrame stays twice
    // and the order is as given.
    EXPECT_EQ(setup.cleaned().autoRanges, (std::vector<AutoRange>{oneFrame, oneFrame, storedFalse, mute}));
}

TEST(FaderSetup, CleanedTwiceChangesNothingMore) {
    FaderSetup setup = fullSetup();
    // This marker shares its id with the one already there and has a colour above 5, so the first
    // pass has to change it. The second pass must leave the new id alone, or the two results would
    // differ.
    setup.markers.push_back(marker(1, {0, 0, 0, 0}, "again", 7));
    setup.noRead = {channel2, channel1, channel2, {7, 1}};
    const FaderSetup once = setup.cleaned();
    EXPECT_EQ(once.cleaned(), once);
    EXPECT_EQ(once.latch, setup.latch);
    EXPECT_EQ(once.writeNew, setup.writeNew);
    EXPECT_EQ(once.fps, setup.fps);
}

TEST(FaderSetup, LeavesOutOnlyTheOpenRowsWithoutView) {
    FaderSetup unfolded = fullSetup();
    FaderSetup folded = fullSetup();
    folded.open.clear();
    EXPECT_NE(unfolded, folded);
    // folded differs from unfolded only in its open rows, so this equality shows that nothing else
    // is removed.
    EXPECT_EQ(unfolded.withoutView(), folded);
    EXPECT_EQ(unfolded.withoutView(), folded.withoutView());
    EXPECT_EQ(unfolded.withoutView().fps, 30);
}

TEST(FaderSetup, IsEmptyWhateverItsFps) {
    FaderSetup setup;
    EXPECT_TRUE(setup.isEmpty());
    // A frame rate alone is not content, while the latch flag or a single area is.
    setup.fps = 25;
    EXPECT_TRUE(setup.isEmpty());
    setup.latch = true;
    EXPECT_FALSE(setup.isEmpty());
    FaderSetup withArea;
    withArea.autoRanges = {{channel1, {}, {0, 0, 1, 0}, false}};
    EXPECT_FALSE(withArea.isEmpty());
}

TEST(FaderSetup, ReadsAndWritesEachLaneByItsExactStrip) {
    FaderSetup setup;
    // noRead is a list of exceptions, so lanes not in it read. The match includes aux: switching
    // off the strip leaves its pan reading.
    setup.noRead = {channel1};
    EXPECT_FALSE(setup.reads(channel1));
    EXPECT_TRUE(setup.reads(channel1Pan));
    EXPECT_TRUE(setup.reads(channel2));

    // writeNew alone makes no lane write. Only lanes listed in write do, again matched with their
    // aux.
    setup.writeNew = true;
    EXPECT_FALSE(setup.writes(channel1));
    setup.write = {channel1Pan};
    EXPECT_TRUE(setup.writes(channel1Pan));
    EXPECT_FALSE(setup.writes(channel1));

    EXPECT_TRUE(setup.touch());
    setup.latch = true;
    EXPECT_FALSE(setup.touch());
}

TEST(FaderSetup, PlaysLanesThatReadDoNotWriteAndForPansAndSendsAreShown) {
    FaderSetup setup;
    setup.noRead = {channel2};
    setup.write = {group1};
    setup.shownSends = {send5};
    // A lane plays when it reads and does not write, and a pan or send must also be listed in
    // shownSends. Aux 6 fails although aux 5 of the same channel is shown.
    const struct {
        FaderTrack track;
        bool plays;
    } cases[] = {
        {channel1, true},      // a strip reads unless told not to
        {channel2, false},     // R off
        {group1, false},       // W on
        {send5, true},         // a shown send
        {channel1Pan, false},  // a pan whose lane is not shown
        {FaderTrack{FaderTrack::channel, 0, 6}, false},
    };
    for (const auto& c : cases) {
        // In a failure message, aux 99 stands for a plain strip without an aux.
        EXPECT_EQ(setup.plays(c.track), c.plays) << c.track.type << "/" << c.track.idx << " aux " << c.track.aux.value_or(99);
    }
}

}  // namespace
}  // namespace tickwell
