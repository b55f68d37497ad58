/*
 * Checks how mixer strips are listed, named and offered for choice. The default strip list and the
 * default send targets are the two inputs: labels turn a send's index into a strip by looking it
 * up in the targets, and choices pair source strips with as many sends as there are targets. Both
 * lists are therefore pinned by position first, since later expectations count on those positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaderTrackPrinting.hpp"
#include "faders/StripLabels.hpp"

namespace tickwell {
namespace {

using StripLabels::Names;

const FaderTrack channel5{FaderTrack::channel, 4};
const std::vector<FaderTrack> targets = StripLabels::defaultSendTargets();

TEST(StripLabels, DefaultStripsAreAnLV1sInStripOrder) {
    const std::vector<FaderTrack> strips = StripLabels::defaultStrips();
    // The expected positions are running sums of the sizes: groups start at 64, mons at 64 + 8 + 8
    // = 80 and matrices at 80 + 16 = 96.
    ASSERT_EQ(strips.size(), 64u + 8 + 8 + 16 + 8 + 3);
    EXPECT_EQ(strips.front(), (FaderTrack{FaderTrack::channel, 0}));
    EXPECT_EQ(strips[64], (FaderTrack{FaderTrack::group, 0}));
    EXPECT_EQ(strips[80], (FaderTrack{FaderTrack::mon, 0}));
    EXPECT_EQ(strips[96], (FaderTrack{FaderTrack::matrix, 0}));
    EXPECT_EQ(strips.back(), (FaderTrack{FaderTrack::mono, 0}));
    EXPECT_TRUE(std::is_sorted(strips.begin(), strips.end()));
}

TEST(StripLabels, DefaultSendTargetsAreEightFXThenSixteenMon) {
    ASSERT_EQ(targets.size(), 24u);
    EXPECT_EQ(targets[0], (FaderTrack{FaderTrack::fx, 0}));
    EXPECT_EQ(targets[7], (FaderTrack{FaderTrack::fx, 7}));
    EXPECT_EQ(targets[8], (FaderTrack{FaderTrack::mon, 0}));
    EXPECT_EQ(targets[23], (FaderTrack{FaderTrack::mon, 15}));
}

TEST(StripLabels, LabelsStripsPansAndSendsWithTheirNames) {
    // A name equal to the console's default is dropped from the label, so "Channel 6" adds nothing
    // to "Ch 6". A send shows its target's name, here "Hall", and not the name of the strip that
    // feeds it.
    const Names names{{channel5, "Lead vocal"},
                      {FaderTrack{FaderTrack::channel, 5}, "Channel 6"},
                      {FaderTrack{FaderTrack::fx, 2}, "Hall"}};
    // The third FaderTrack value picks the part of the strip: without it the strip itself, -1 the
    // pan, and from 0 up an index into the targets. Send 2 finds targets[2], which is "FX 3", send
    // 8 finds the first mon, and send 24 lies past the 24 targets and falls back to "Aux 25".
    const struct {
        FaderTrack track;
        bool estonian;
        std::string label;
    } cases[] = {
        {channel5, false, "Ch 5  Lead vocal"},
        {FaderTrack{FaderTrack::channel, 5}, false, "Ch 6"},  // the console's default name
        {FaderTrack{FaderTrack::channel, 6}, false, "Ch 7"},  // no name
        {FaderTrack{FaderTrack::channel, 6, 2}, false, "Ch 7  \u2192  FX 3  Hall"},
        {FaderTrack{FaderTrack::channel, 6, 1}, false, "Ch 7  \u2192  FX 2"},
        {FaderTrack{FaderTrack::channel, 6, -1}, false, "Ch 7  \u2192  Pan"},
        {FaderTrack{FaderTrack::channel, 6, -1}, true, "Ch 7  \u2192  Panoraam"},
        {FaderTrack{FaderTrack::channel, 6, 8}, false, "Ch 7  \u2192  Mon 1"},
        {FaderTrack{FaderTrack::channel, 6, 24}, true, "Ch 7  \u2192  Aux 25"},
        {FaderTrack{FaderTrack::lr, 0}, false, "L/R"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripLabels::trackLabel(c.track, targets, names, c.estonian), c.label) << testing::PrintToString(c.track);
    }
}

TEST(StripLabels, AuxLabelsBeyondTheTargetsCountFromOne) {
    EXPECT_EQ(StripLabels::auxLabel(40, targets, {}, false), "Aux 41");
    EXPECT_EQ(StripLabels::auxLabel(2, std::vector<FaderTrack>{}, {}, false), "Aux 3");
    // A target list need not hold FX and mons: index 0 here names group 3, counted from one as
    // "Group 4".
    const std::vector<FaderTrack> reported{{FaderTrack::group, 3}};
    EXPECT_EQ(StripLabels::auxLabel(0, reported, {}, false), "Group 4");
}

TEST(StripLabels, ChoicesAreEachChannelGroupAndFXStripsPanThenItsSends) {
    const std::vector<FaderTrack> choices = StripLabels::choices(StripLabels::defaultStrips(), targets.size());
    // 64 channels, 8 groups and 8 FX give 80 source strips, each with one pan and 24 sends. A
    // strip thus fills 25 places in a row, and the second channel starts at index 25.
    ASSERT_EQ(choices.size(), 80u * 25);
    EXPECT_EQ(choices[0], (FaderTrack{FaderTrack::channel, 0, -1}));
    EXPECT_EQ(choices[1], (FaderTrack{FaderTrack::channel, 0, 0}));
    EXPECT_EQ(choices[24], (FaderTrack{FaderTrack::channel, 0, 23}));
    EXPECT_EQ(choices[25], (FaderTrack{FaderTrack::channel, 1, -1}));
    EXPECT_EQ(choices.back(), (FaderTrack{FaderTrack::fx, 7, 23}));

    const std::vector<FaderTrack> others{{FaderTrack::mon, 0}, {FaderTrack::group, 2}, {FaderTrack::matrix, 0}};
    // Mon and matrix strips are left out, and the count of 1 limits the group to its pan and send
    // 0.
    EXPECT_EQ(StripLabels::choices(others, 1),
              (std::vector<FaderTrack>{{FaderTrack::group, 2, -1}, {FaderTrack::group, 2, 0}}));
}

}  // namespace
}  // namespace tickwell
