/*
 * Pins down when the limits on a fader cue apply: the constructor and `cleaned` bring level and
 * fade into range, while assigning a field, `isSane` and reading JSON leave finite values as they
 * are. Tests that need a bad cue therefore build a good one first and then assign the field.
 * Sorting, the integer time key and the stored form are checked on the same type. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderCue.hpp"

namespace tickwell {
namespace {

using nlohmann::json;
using testkit::channel1;
using testkit::id;
using testkit::inf;
using testkit::nan;

TEST(FaderCue, ClampsLevelAndFadeWhenMadeButNotWhenAFieldIsSet) {
    struct Row {
        double level, fade, wantLevel, wantFade;
    };
    // The limits are -144 to 10 dB and 0 to 600 s. Non-finite values do not go to the nearest
    // limit: an infinite level becomes -144, not 10, and an infinite fade becomes 0, not 600. The
    // last two rows sit on the limits or just inside them and must come through unchanged.
    const Row rows[] = {
        {20, -1, 10, 0},      {-inf, 900, -144, 600}, {nan, nan, -144, 0}, {inf, inf, -144, 0},
        {-200, 0, -144, 0},   {-6.5, 2.5, -6.5, 2.5}, {10, 600, 10, 600},  {-144, 1e-9, -144, 1e-9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.level << " dB, " << row.fade << " s");
        const FaderCue cue(id(1), {0, 0, 1, 0}, channel1, row.level, row.fade, "");
        EXPECT_EQ(cue.level, row.wantLevel);
        EXPECT_EQ(cue.fade, row.wantFade);
    }
    // Assigning after construction bypasses the clamping, so both values stay out of range. The
    // later tests rely on this to make bad cues.
    FaderCue cue(id(1), {}, channel1, 0, 0, "");
    cue.level = 20;
    cue.fade = -1;
    EXPECT_EQ(cue.level, 20);
    EXPECT_EQ(cue.fade, -1);
}

TEST(FaderCue, IsSaneOnlyForADayTimeASupportedStripAndFiniteValues) {
    struct Row {
        const char* what;
        Timecode tc;
        FaderTrack track;
        double level, fade;
        bool sane;
    };
    // The edges are tried from both sides: 23:59:59:59, idx 511 and aux 63 pass, while hour 24,
    // frame 60, idx 512 and aux 64 fail. An aux of -1 is the pan and passes, -2 does not. Frames
    // are accepted up to 59 whatever the frame rate, since `isSane` is given none.
    const Row rows[] = {
        {"plain", {23, 59, 59, 59}, {FaderTrack::mono, 511, 63}, 0, 0, true},
        {"pan", {0, 0, 0, 0}, {FaderTrack::mon, 0, -1}, 0, 0, true},
        {"hour 24", {24, 0, 0, 0}, channel1, 0, 0, false},
        {"negative hour", {-1, 0, 0, 0}, channel1, 0, 0, false},
        {"minute 60", {0, 60, 0, 0}, channel1, 0, 0, false},
        {"negative second", {0, 0, -1, 0}, channel1, 0, 0, false},
        {"frame 60", {0, 0, 0, 60}, channel1, 0, 0, false},
        {"unsupported kind", {0, 0, 0, 0}, {7, 0}, 0, 0, false},
        {"idx 512", {0, 0, 0, 0}, {FaderTrack::channel, 512}, 0, 0, false},
        {"negative idx", {0, 0, 0, 0}, {FaderTrack::channel, -1}, 0, 0, false},
        {"aux 64", {0, 0, 0, 0}, {FaderTrack::channel, 0, 64}, 0, 0, false},
        {"aux -2", {0, 0, 0, 0}, {FaderTrack::channel, 0, -2}, 0, 0, false},
        {"NaN level", {0, 0, 0, 0}, channel1, nan, 0, false},
        {"infinite fade", {0, 0, 0, 0}, channel1, 0, inf, false},
        // Out-of-range but finite values are for `cleaned` to clamp.
        {"loud", {0, 0, 0, 0}, channel1, 40, -3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FaderCue cue(id(1), row.tc, row.track, 0, 0, "");
        // Set after construction, as the constructor would turn NaN into -144 and an infinite fade
        // into 0, and those rows would then look sane.
        cue.level = row.level;
        cue.fade = row.fade;
        EXPECT_EQ(cue.isSane(), row.sane);
    }
}

TEST(FaderCue, SortsStablyByTimeCode) {
    // Cues 1, 3 and 5 share 00:00:10:00, so their order in the result can come only from their
    // order here.
    const std::vector<FaderCue> cues{
        {id(1), {0, 0, 10, 0}, channel1, 0, 0, ""},
        {id(2), {0, 0, 9, 24}, {FaderTrack::group, 0}, 0, 0, ""},
        {id(3), {0, 0, 10, 0}, {FaderTrack::channel, 0, -1}, 0, 0, ""},
        {id(4), {0, 0, 0, 0}, channel1, 0, 0, ""},
        {id(5), {0, 0, 10, 0}, {FaderTrack::channel, 1}, 0, 0, ""},
    };
    std::vector<UUID> order;
    for (const FaderCue& cue : FaderCue::sorted(cues)) order.push_back(cue.id);
    EXPECT_EQ(order, (std::vector<UUID>{id(4), id(2), id(1), id(3), id(5)}));
    // The key is whole seconds times 100 plus the frame, here 372304. As frames stay below 100, a
    // later time code gets a larger key and comparing integers is enough to order cues.
    EXPECT_EQ(FaderPlanner::key({1, 2, 3, 4}), (3600 + 120 + 3) * 100 + 4);
    EXPECT_EQ(cues[0].key(), FaderPlanner::key(cues[0].tc));
}

TEST(FaderCue, CleanedDropsWhatCannotPlayClampsTheRestAndRenewsRepeatedIds) {
    // Overwrites level and fade after construction, so they stay unclamped, as they do when a cue
    // is read from JSON.
    auto raw = [](UUID id, Timecode tc, FaderTrack track, double level, double fade) {
        FaderCue cue(id, tc, track, 0, 0, "kept");
        cue.level = level;
        cue.fade = fade;
        return cue;
    };
    // The first four each have something that clamping cannot mend: hour 24, idx 512, aux 64 and a
    // NaN level. The last two are merely out of range, and they share an id.
    const std::vector<FaderCue> loaded{
        raw(id(1), {24, 0, 0, 0}, channel1, 0, 0),
        raw(id(2), {0, 0, 1, 0}, {FaderTrack::channel, 512}, 0, 0),
        raw(id(3), {0, 0, 1, 0}, {FaderTrack::channel, 0, 64}, 0, 0),
        raw(id(4), {0, 0, 1, 0}, channel1, nan, 0),
        raw(id(5), {0, 0, 5, 0}, channel1, 20, 900),
        raw(id(5), {0, 0, 2, 0}, channel1, -200, -1),
    };
    const std::vector<FaderCue> cleaned = FaderCue::cleaned(loaded);
    ASSERT_EQ(cleaned.size(), 2u);
    // Input order, not time order.
    EXPECT_EQ(cleaned[0].tc, (Timecode{0, 0, 5, 0}));
    EXPECT_EQ(cleaned[1].tc, (Timecode{0, 0, 2, 0}));
    // The first holder of a repeated id keeps it and the later one gets a new id, so the two can
    // be told apart afterwards.
    EXPECT_EQ(cleaned[0].id, id(5));
    EXPECT_NE(cleaned[1].id, id(5));
    EXPECT_EQ(cleaned[0].level, 10);
    EXPECT_EQ(cleaned[0].fade, 600);
    EXPECT_EQ(cleaned[1].level, -144);
    EXPECT_EQ(cleaned[1].fade, 0);
    EXPECT_EQ(cleaned[1].note, "kept");
}

TEST(FaderCue, StoresAllSixMembersAndReadsThemBackUnclamped) {
    const FaderCue cue(id(7), {1, 2, 3, 4}, {FaderTrack::channel, 4, -1}, -6.25, 1.5, "auto-start");
    const json stored = cue;
    // Parsed objects are compared, so the order of members does not matter, but an absent or extra
    // one fails.
    EXPECT_EQ(stored, json::parse(R"({"id":"00000000-0000-4000-8000-000000000007","tc":{"h":1,"m":2,"s":3,"f":4},
        "track":{"type":0,"idx":4,"aux":-1},"level":-6.25,"fade":1.5,"note":"auto-start"})"));
    EXPECT_EQ(json::parse(stored.dump()).get<FaderCue>(), cue);

    // Edits the stored form, since a cue made with 20 dB would already have been clamped to 10.
    json loud = stored;
    loud["level"] = 20;
    loud["fade"] = 900;
    const FaderCue read = loud.get<FaderCue>();
    EXPECT_EQ(read.level, 20);
    EXPECT_EQ(read.fade, 900);
}

TEST(FaderCue, RefusesAMissingOrMistypedMemberAndWithItTheWholeList) {
    const json valid = FaderCue(id(7), {1, 2, 3, 4}, channel1, -6, 1, "");
    // Each pair puts an unusable value in place of one member. Numbers in strings, booleans and
    // nulls must not be converted.
    testkit::expectStrictMembers<FaderCue>(valid, {
        {"id", "not-a-uuid"}, {"id", 7},      {"tc", "01:02:03:04"}, {"track", 0},
        {"level", "-6"},      {"level", nullptr}, {"fade", true},    {"note", nullptr},
    });
}

TEST(FaderCue, RefusesToStoreALevelOrFadeThatJsonCannotHold) {
    for (double value : {nan, inf, -inf}) {
        SCOPED_TRACE(value);
        FaderCue badLevel(id(1), {}, channel1, 0, 0, "");
        badLevel.level = value;
        FaderCue badFade(id(2), {}, channel1, 0, 0, "");
        badFade.fade = value;
        // The conversion to json itself has to throw, before any text is written.
        EXPECT_THROW({ const json stored = badLevel; }, json::exception);
        EXPECT_THROW({ const json stored = badFade; }, json::exception);
        // The list is refused as a whole rather than written with a null that cannot be read back.
        EXPECT_THROW(json(std::vector<FaderCue>{FaderCue(id(3), {}, channel1, 0, 0, ""), badLevel}), json::exception);
    }
}

}  // namespace
}  // namespace tickwell
