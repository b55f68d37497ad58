/*
 * Checks how a console session is matched to a show: by identifier first, and otherwise by how
 * many scene names the two share. One group of tests pins the overlap measure, the next the
 * yes-or-no decision, and the last the ranking of candidate shows. The helpers build name sets
 * with a chosen overlap: showSharing(7) against consoleTen() is 7 of 10, or 0.7. The expected
 * results lean on the sizes of these sets, so a change to a helper moves the threshold cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scenes/SessionMatch.hpp"

namespace tickwell {
namespace {

using SessionMatch::Candidate;
using SessionMatch::NameSet;

// A set of n names "prefix1" ... "prefixn".
NameSet numbered(const std::string& prefix, int n) {
    // A count of 0 gives an empty set, which showSharing(10) needs. Sets of one prefix nest: the
    // first five S names are part of the first ten.
    NameSet names;
    for (int i = 1; i <= n; ++i) names.insert(prefix + std::to_string(i));
    return names;
}

NameSet joined(NameSet a, const NameSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Ten console names; `shared` of them in common with a ten-name show.
NameSet consoleTen() { return numbered("S", 10); }
// The total stays at ten for 0 to 10 shared names, and no X name is in consoleTen(), so the
// overlap with it is shared / 10.
NameSet showSharing(int shared) { return joined(numbered("S", shared), numbered("X", 10 - shared)); }

TEST(SessionMatchOverlap, IsTheSharedNamesOverTheLargerSet) {
    struct Case {
        NameSet a, b;
        double overlap;
    };
    // {A, B} against {B, C, D, E} tells possible measures apart: one shared name over the larger
    // set of 4 is 0.25, while the smaller set would give 0.5 and the union of 5 names 0.2.
    const Case cases[] = {
        {{}, {}, 1.0},
        {{"A"}, {}, 0.0},
        {{}, {"A"}, 0.0},
        {{"A", "B", "C", "D", "E"}, {"A", "B", "C", "D"}, 0.8},
        {{"A", "B"}, {"B", "C", "D", "E"}, 0.25},
        {{"Intro"}, {"intro"}, 0.0},  // names compare case-sensitively
        {{"A", "B"}, {"B", "A"}, 1.0},
    };
    for (const Case& c : cases) {
        // Both argument orders are tried, since the measure must be symmetric.
        EXPECT_DOUBLE_EQ(SessionMatch::overlap(c.a, c.b), c.overlap);
        EXPECT_DOUBLE_EQ(SessionMatch::overlap(c.b, c.a), c.overlap);
    }
}

TEST(SessionMatchSame, EqualIdentifiersDecideWhateverTheNames) {
    EXPECT_TRUE(SessionMatch::same("x", {"A", "B"}, "x", {"C"}));
    EXPECT_TRUE(SessionMatch::same("x", {"A"}, "x", {}));
}

TEST(SessionMatchSame, ComparesNamesFromEightTenthsOnWhenIdentifiersDifferOrAreUnknown) {
    struct Case {
        std::optional<std::string> showID, consoleID;
        NameSet show, console;
        bool same;
    };
    // No row has two equal known identifiers, so the names have to decide.
    const Case cases[] = {
        // Exactly at the threshold: 4 of 5, and 8 of 10.
        {"x", "y", {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D"}, true},
        {"x", "y", showSharing(8), consoleTen(), true},
        {"x", "y", showSharing(7), consoleTen(), false},
        // 3 of 4 is 0.75.
        {"x", "y", {"A", "B", "C", "D"}, {"A", "B", "C"}, false},
        {std::nullopt, "y", showSharing(8), consoleTen(), true},
        {"x", std::nullopt, showSharing(7), consoleTen(), false},
        {std::nullopt, std::nullopt, showSharing(10), consoleTen(), true},
        // A show without names fits any session; a show with names does not fit a silent console.
        {"x", "y", {}, consoleTen(), true},
        {"x", "y", {}, {}, true},
        {"x", "y", {"A"}, {}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(SessionMatch::same(c.showID, c.show, c.consoleID, c.console), c.same);
    }
}

TEST(SessionMatchRank, PutsIdentifierMatchesFirstWhateverTheirOverlap) {
    // The identifier match shares only 1 of 10 names, below the half that a match by names needs,
    // yet it is kept and put ahead of 0.9.
    const std::vector<Candidate> candidates = {
        {"names", std::nullopt, showSharing(9)},
        {"id", "session", showSharing(1)},
    };
    EXPECT_EQ(SessionMatch::rank(candidates, "session", consoleTen()), (std::vector<std::string>{"id", "names"}));
}

TEST(SessionMatchRank, KeepsCandidatesFromHalfOverlapOnBestFirst) {
    // Against ten names "below" shares S1 to S10, and 10 over its own 100 names is 0.1, so it
    // drops out.
    const std::vector<Candidate> candidates = {
        {"half", "other", showSharing(5)},  // exactly 0.5
        {"below", std::nullopt, joined(numbered("S", 49), numbered("X", 51))},
        {"most", std::nullopt, showSharing(9)},
        {"all", std::nullopt, consoleTen()},
    };
    EXPECT_EQ(SessionMatch::rank(candidates, "session", consoleTen()), (std::vector<std::string>{"all", "most", "half"}));
    // Against a hundred names "below" shares 49 of 100, just under half; the others fewer.
    EXPECT_TRUE(SessionMatch::rank(candidates, "session", numbered("S", 100)).empty());
}

TEST(SessionMatchRank, KeepsTheGivenOrderAmongEqualCandidates) {
    // The two identifier matches stand as id-b, id-a, so a sort by key would fail here.
    const std::vector<Candidate> candidates = {
        {"first", std::nullopt, showSharing(7)},
        {"better", std::nullopt, showSharing(8)},
        {"second", std::nullopt, showSharing(7)},
        {"third", std::nullopt, showSharing(7)},
        {"id-b", "s", {}},
        {"id-a", "s", {}},
    };
    EXPECT_EQ(SessionMatch::rank(candidates, "s", consoleTen()),
              (std::vector<std::string>{"id-b", "id-a", "better", "first", "second", "third"}));
}

TEST(SessionMatchRank, KeepsTheGivenOrderInALongListOfFewDistinctOverlaps) {
    // Long enough that an unstable sort would reorder equal candidates.
    std::vector<Candidate> candidates;
    std::vector<std::string> better, worse;
    // Every third key, 20 of the 60, overlaps by 0.9 and the other 40 by 0.6, so the expected
    // order is 0, 3, 6 up to 57 and then 1, 2, 4 up to 59.
    for (int i = 0; i < 60; ++i) {
        const std::string key = std::to_string(i);
        const bool isBetter = i % 3 == 0;
        candidates.push_back({key, std::nullopt, showSharing(isBetter ? 9 : 6)});
        (isBetter ? better : worse).push_back(key);
    }
    better.insert(better.end(), worse.begin(), worse.end());
    EXPECT_EQ(SessionMatch::rank(candidates, std::nullopt, consoleTen()), better);
}

TEST(SessionMatchRank, KeepsACandidateWithoutNamesOnlyByIdentifier) {
    const std::vector<Candidate> candidates = {
        {"no names", std::nullopt, {}},
        {"no names, same id", "s", {}},
        {"no names, other id", "t", {}},
    };
    const std::vector<std::string> byID{"no names, same id"};
    EXPECT_EQ(SessionMatch::rank(candidates, "s", consoleTen()), byID);
    // Both empty: the overlap counts as 0, not 1.
    EXPECT_EQ(SessionMatch::rank(candidates, "s", {}), byID);
    // Neither "no names" nor the session has an identifier here, and two absent identifiers must
    // not count as equal.
    EXPECT_TRUE(SessionMatch::rank(candidates, std::nullopt, {}).empty());
}

TEST(SessionMatchRank, OfNoCandidatesIsEmpty) {
    EXPECT_TRUE(SessionMatch::rank({}, "s", consoleTen()).empty());
}

}  // namespace
}  // namespace tickwell
