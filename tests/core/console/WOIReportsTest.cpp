/*
 * Checks the functions that turn the arguments of console reports into maps keyed by strip or
 * scene number. Channel reports are split at their name strings, so groups may vary in length,
 * while sends, scenes and meters are read in steps of fixed size behind the leading arguments. An
 * unusable entry is skipped and the rest of the message still counts. Strip indices stay
 * zero-based; scene numbers start at one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "../faders/FaderTrackPrinting.hpp"
#include "WOITestSupport.hpp"
#include "console/WOIReports.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell::WOI {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using Levels = std::unordered_map<FaderTrack, double>;
using Names = std::unordered_map<FaderTrack, std::string>;
using Scenes = std::map<int, std::string>;

const FaderTrack ch5{FaderTrack::channel, 4};
// The third member tells a strip's faders apart: -1 stands for its pan here, and sends carry their
// aux number there.
const FaderTrack ch5Pan{FaderTrack::channel, 4, -1};

struct LevelsCase {
    const char* name;
    std::vector<Arg> args;
    Levels expected;
};

// Takes the parser as a function pointer, so channel, send and meter levels share one table format
// and loop.
void expectEach(Levels (*parse)(std::span<const Arg>), std::span<const LevelsCase> cases) {
    for (const LevelsCase& c : cases) {
        EXPECT_EQ(parse(c.args), c.expected) << c.name;
    }
}

TEST(WOIReports, ReadsChannelLevelsAndPansByStrip) {
    // A group is name, type, index and level, with an optional pan at its end. The leading 0
    // belongs to no group.
    EXPECT_EQ(channelValues(std::vector<Arg>{0, "Kick", 0, 4, -3.5}), (Levels{{ch5, -3.5}}));
    EXPECT_EQ(channelValues(std::vector<Arg>{0, "Kick", 0, 4, -3.5, 20.0}),
              (Levels{{ch5, -3.5}, {ch5Pan, PanLaw::level(20)}}));
    // Integers of either width, numbers of either width; the pan is the last member of the group.
    EXPECT_EQ(channelValues(std::vector<Arg>{"ignored", "Kick", std::int64_t{0}, std::int64_t{4}, -3.5f, 7, true, -45.0f}),
              (Levels{{ch5, -3.5}, {ch5Pan, -144}}));
}

TEST(WOIReports, ClampsChannelLevelsAndSkipsUnusableOnes) {
    const FaderTrack bus2{FaderTrack::group, 1};
    // Levels are held between -144 and 10, but NaN and plus infinity are dropped, and then a valid
    // pan in the same group is still kept. A pan of 90 is treated like 45 and gives 10. Because
    // each string after position 0 opens a group, a short or bad group cannot shift the one behind
    // it, which is why the Bus level survives in so many rows.
    const LevelsCase cases[] = {
        {"+12 dB", {0, "Kick", 0, 4, 12.0}, {{ch5, 10}}},
        {"minus infinity", {0, "Kick", 0, 4, -inf}, {{ch5, -144}}},
        {"below the range", {0, "Kick", 0, 4, -200.0}, {{ch5, -144}}},
        {"NaN keeps the pan", {0, "Kick", 0, 4, nan, 0.0}, {{ch5Pan, PanLaw::level(0)}}},
        {"plus infinity keeps the pan", {0, "Kick", 0, 4, inf, 45.0}, {{ch5Pan, 10}}},
        {"pan out of range", {0, "Kick", 0, 4, -3.0, 90.0}, {{ch5, -3}, {ch5Pan, 10}}},
        {"pan not finite", {0, "Kick", 0, 4, -3.0, inf}, {{ch5, -3}}},
        {"pan not a number", {0, "Kick", 0, 4, -3.0, 7}, {{ch5, -3}}},
        {"level that is an integer skips the group", {0, "Kick", 0, 4, -3, 20.0, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"type that is a double skips the group", {0, "Kick", 0.0, 4, -3.0, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"type 7 skips the group", {0, "X", 7, 4, -3.0, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"index 512 skips the group", {0, "X", 0, 512, -3.0, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"negative index skips the group", {0, "X", 0, -1, -3.0, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"short group", {0, "X", 0, 4, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"index 511 is accepted", {0, "X", 25, 511, -3.0}, {{FaderTrack{FaderTrack::mon, 511}, -3}}},
        {"arguments before the first name", {0, 1, 2, 3, "Bus", 1, 1, -6.0}, {{bus2, -6}}},
        {"a string at position 0 is no name", {"Kick", 0, 4, -3.0}, {}},
        {"one argument", {0}, {}},
        {"none", {}, {}},
    };
    expectEach(channelValues, cases);
}

TEST(WOIReports, KeepsTheLastReportOfAStripInOneMessage) {
    // The later report wins even though -9 is lower than -3, unlike meter levels, where the
    // loudest is kept.
    EXPECT_EQ(channelValues(std::vector<Arg>{0, "A", 0, 4, -3.0, "B", 0, 4, -9.0}), (Levels{{ch5, -9}}));
}

TEST(WOIReports, ReadsChannelNamesByStrip) {
    EXPECT_EQ(channelNames(std::vector<Arg>{0, "Vox", 0, 3, "Bass", 0, 4}),
              (Names{{FaderTrack{0, 3}, "Vox"}, {FaderTrack{0, 4}, "Bass"}}));
    // "Vox" has a type but no index before the next string and is dropped; the level and pan
    // behind "Bass" are simply not used.
    EXPECT_EQ(channelNames(std::vector<Arg>{0, "Vox", 0, "Bass", 0, 4, -3.0, 1.0}), (Names{{FaderTrack{0, 4}, "Bass"}}));
    EXPECT_EQ(channelNames(std::vector<Arg>{0, "Vox", 7, 0, "FX", 2, 0}), (Names{{FaderTrack{2, 0}, "FX"}}));
    EXPECT_EQ(channelNames(std::vector<Arg>{0, "Vox", 0, 512, "", 0, 5}), (Names{{FaderTrack{0, 5}, ""}}));
    EXPECT_EQ(channelNames(std::vector<Arg>{0, "Vox", 1.0, 3}), Names{});
    EXPECT_EQ(channelNames(std::vector<Arg>{"Vox"}), Names{});
}

TEST(WOIReports, ReadsTheSendLevelsOfOneAux) {
    // The first argument is the aux, 0 to 63, the second is not looked at, and triples of type,
    // index and level follow. An aux that is out of range or no integer voids the whole message.
    // Type 7 and index 900 pass here although channel reports refuse them.
    const LevelsCase cases[] = {
        {"one send", {2, "x", 0, 4, -10.0}, {{FaderTrack{0, 4, 2}, -10}}},
        {"int64 aux and clamping", {std::int64_t{63}, 0, 0, 4, 20.0f, 1, 0, -inf}, {{FaderTrack{0, 4, 63}, 10}, {FaderTrack{1, 0, 63}, -144}}},
        {"types and indices are not checked", {0, 0, 7, 900, -6.0}, {{FaderTrack{7, 900, 0}, -6}}},
        {"unusable triples are skipped", {1, 0, 0, 1, nan, 0, 2, inf, 0, 3, 5, "x", 4, -1.0, 0, 5, -2.0},
         {{FaderTrack{0, 5, 1}, -2}}},
        {"an incomplete last triple", {1, 0, 0, 1, -1.0, 0, 2}, {{FaderTrack{0, 1, 1}, -1}}},
        {"aux 64", {64, 0, 0, 4, -10.0}, {}},
        {"negative aux", {-1, 0, 0, 4, -10.0}, {}},
        {"aux that is no integer", {2.0, 0, 0, 4, -10.0}, {}},
        {"four arguments", {2, 0, 0, 4}, {}},
        {"none", {}, {}},
    };
    expectEach(sendValues, cases);
}

TEST(WOIReports, ReadsTheSceneListAsNumbersFromOne) {
    struct Row {
        const char* name;
        Message message;
        std::optional<Scenes> expected;
    };
    // A count is followed by pairs of index and name. A count of zero or less means a list that
    // really is empty, while a positive count without any usable pair gives nullopt, so the two
    // are not confused. The count need not match: with 3 announced, ("A", 0) and (1, 2) have the
    // wrong kinds, (2, "C") becomes scene 3 and the lone 3 is left over.
    const Row rows[] = {
        {"two scenes", Message("/Notify/SceneList", {2, 0, "A", 1, "B"}), Scenes{{1, "A"}, {2, "B"}}},
        {"int64 count and index", Message("/Notify/SceneList", {std::int64_t{1}, std::int64_t{4}, "E"}), Scenes{{5, "E"}}},
        {"empty list", Message("/Notify/SceneList", {0}), Scenes{}},
        {"negative count", Message("/Notify/SceneList", {-1, -5, "X"}), Scenes{}},
        {"announced but none usable", Message("/Notify/SceneList", {3}), std::nullopt},
        {"index out of range skipped", Message("/Notify/SceneList", {2, 0, "A", 100000, "B"}), Scenes{{1, "A"}}},
        {"highest index", Message("/Notify/SceneList", {1, 99999, "Z"}), Scenes{{100000, "Z"}}},
        {"negative index only", Message("/Notify/SceneList", {2, -1, "A"}), std::nullopt},
        {"later pair replaces", Message("/Notify/SceneList", {2, 0, "A", 0, "B"}), Scenes{{1, "B"}}},
        {"pairs of the wrong kinds skipped", Message("/Notify/SceneList", {3, "A", 0, 1, 2, 2, "C", 3}), Scenes{{3, "C"}}},
        {"count that is a string", Message("/Notify/SceneList", {"2", 0, "A"}), std::nullopt},
        {"no arguments", Message("/Notify/SceneList"), std::nullopt},
        {"another address", Message("/Notify/Scenes", {1, 0, "A"}), std::nullopt},
    };
    for (const Row& row : rows) {
        // Takes the whole message, not just its arguments, because the address must match too.
        EXPECT_EQ(sceneList(row.message), row.expected) << row.name;
    }
}

TEST(WOIReports, KeepsTheLoudestMeterLevelPerStrip) {
    // Behind one leading argument come groups of four: type, index, a value of any kind that is
    // not used, and the level. Of -20, -6 and -30 for one strip, -6 remains. Levels are raised to
    // -144 at the bottom but not limited at the top, so 15 stays 15, unlike a fader level. Type 7
    // and index 512 are skipped, while index 511 is still accepted.
    const LevelsCase cases[] = {
        {"same strip twice", {0, 0, 4, 0, -20.0, 0, 4, "x", -6.0f, 0, 4, 0, -30.0}, {{ch5, -6}}},
        {"no lower than silence", {0, 0, 4, 0, -200.0, 0, 4, 0, -inf}, {{ch5, -144}}},
        {"no upper limit", {0, 0, 4, 0, 15.0}, {{ch5, 15}}},
        {"unusable levels skipped", {0, 0, 4, 0, nan, 0, 4, 0, inf, 1, 0, 0, 3}, {}},
        {"strips we do not handle skipped", {0, 7, 0, 0, -1.0, 0, 512, 0, -1.0, 6, 511, 0, -1.0},
         {{FaderTrack{FaderTrack::matrix, 511}, -1}}},
        {"an incomplete last group", {0, 0, 4, 0, -6.0, 0, 5, 0}, {{ch5, -6}}},
        {"four arguments", {0, 0, 4, 0}, {}},
    };
    expectEach(meterLevels, cases);
}

}  // namespace
}  // namespace tickwell::WOI
