/*
 * Checks the summary that PointSelection::of makes from a list of points and a set of selected
 * ids: the matching points, their distinct levels, their kinds, the text to show and a key. The
 * text is empty as soon as the levels or kinds are mixed, so a caller tells the cases apart with
 * mixed(). The fixture comes from the shared text tests, which also supply the switch to Estonian.
 */
#include <gtest/gtest.h>

#include "TabTextsTesting.hpp"
#include "faders/PanLaw.hpp"
#include "views/timeline/PointSelection.hpp"

namespace tickwell {
namespace {

using PointSelectionOf = testkit::TabTexts;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch1Pan{FaderTrack::channel, 0, FaderTrack::panAux};
const FaderTrack ch1Send{FaderTrack::channel, 0, 2};

FaderPoint point(const FaderTrack& track, double level) {
    return FaderPoint{UUID::random(), Timecode{1, 0, 10, 0}, track, level};
}

TEST_F(PointSelectionOf, LevelsThatRoundToOneTenthAreOneLevel) {
    // Levels are compared as shown, to a tenth of a dB: -6.04 falls together with -6.0, while
    // -6.05 goes to the next tenth and makes the selection mixed.
    const std::vector<FaderPoint> points{point(ch1, -6.0), point(ch1, -6.04), point(ch1, -6.05)};
    const PointSelection same = PointSelection::of(points, {points[0].id, points[1].id});
    EXPECT_EQ(same.levels.size(), 1u);
    EXPECT_FALSE(same.mixed());
    EXPECT_EQ(same.levelText(), QString::fromUtf8("−6.0"));
    const PointSelection differ = PointSelection::of(points, {points[0].id, points[2].id});
    EXPECT_EQ(differ.levels.size(), 2u);
    EXPECT_TRUE(differ.mixed());
    EXPECT_EQ(differ.levelText(), QString());
}

TEST_F(PointSelectionOf, KindsDecideBetweenPanAndLevel) {
    const std::vector<FaderPoint> points{point(ch1, -6), point(ch1Pan, PanLaw::level(12)), point(ch1Pan, PanLaw::level(12)),
                                         point(ch1Send, -3)};
    const PointSelection pans = PointSelection::of(points, {points[1].id, points[2].id});
    EXPECT_TRUE(pans.kinds.onlyPan());
    // The pan track is set only when all the selected points are pans. A selection with a fader or
    // a send has none.
    EXPECT_EQ(pans.panTrack, ch1Pan);
    EXPECT_EQ(pans.levelText(), QStringLiteral("R 12"));

    const PointSelection faderAndSend = PointSelection::of(points, {points[0].id, points[3].id});
    // Fader and send count as one kind because both hold a level in dB. Their different levels, -6
    // and -3, do not matter for that.
    EXPECT_TRUE(faderAndSend.kinds.single());
    EXPECT_FALSE(faderAndSend.kinds.pan);
    EXPECT_EQ(faderAndSend.panTrack, std::nullopt);

    const PointSelection mixedKinds = PointSelection::of(points, {points[0].id, points[1].id});
    EXPECT_FALSE(mixedKinds.kinds.single());
    EXPECT_TRUE(mixedKinds.mixed());
    EXPECT_EQ(mixedKinds.panTrack, std::nullopt);
}

TEST_F(PointSelectionOf, UnmatchedIdsCountNoPointButStayInTheKey) {
    const std::vector<FaderPoint> points{point(ch1, -6)};
    const UUID gone = UUID::random();
    const PointSelection selection = PointSelection::of(points, {gone});
    EXPECT_TRUE(selection.points.empty());
    EXPECT_TRUE(selection.levels.empty());
    EXPECT_FALSE(selection.kinds.single());
    EXPECT_EQ(selection.levelText(), QString());
    // The key is made from the ids asked for, not the points found, so it still changes with the
    // selection when its points are gone.
    EXPECT_EQ(selection.key, gone.text());
}

TEST_F(PointSelectionOf, TheKeyIsTheSortedIdsWhateverTheOrderOfTheSelection) {
    const std::vector<FaderPoint> points{point(ch1, -6), point(ch1, -3)};
    const std::string a = points[0].id.text();
    const std::string b = points[1].id.text();
    const PointSelection selection = PointSelection::of(points, {points[1].id, points[0].id});
    // The ids are sorted as text before they are joined, so the same selection gives the same key
    // whatever order its set is walked in.
    EXPECT_EQ(selection.key, a < b ? a + b : b + a);
}

TEST_F(PointSelectionOf, TheLevelTextUsesTheLanguagesDecimalMark) {
    const std::vector<FaderPoint> points{point(ch1, -6.5)};
    estonian();
    EXPECT_EQ(PointSelection::of(points, {points[0].id}).levelText(), QString::fromUtf8("−6,5"));
}

}  // namespace
}  // namespace tickwell
