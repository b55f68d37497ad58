/*
 * Pins down how automation state becomes the stacked lanes of the timeline. lanes() picks the
 * tracks and their order, layout() stacks them into bands with running y positions, and
 * totalHeight() and laneAtY() read those bands. Heights also have a text form and a ladder of
 * steps, which changeHeights() applies to the settings. Everything works on plain values except
 * the height button tests, which need a settings store in a temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TempDir.hpp"
#include "TimelineTesting.hpp"
#include "platform/UserDefaults.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineSettings.hpp"

namespace tickwell {
namespace {

using testkit::channel;
using testkit::mute;
using testkit::panOf;
using testkit::point;
using testkit::send;

// Every point and cue shares this one time, since the rules tested here depend on tracks and not
// on when something happens.
const Timecode hour{1, 0, 0, 0};

// Puts both sides of a comparison in the same order where a test cares only about which tracks are
// present.
std::vector<FaderTrack> sortedCopy(std::vector<FaderTrack> tracks) {
    std::sort(tracks.begin(), tracks.end(), [](const FaderTrack& a, const FaderTrack& b) {
        return std::tie(a.type, a.idx, a.aux) < std::tie(b.type, b.idx, b.aux);
    });
    return tracks;
}

TEST(LaneLayout, NoAutomationAndNoRowsGiveNoLanes) {
    const AutomationState automation;
    EXPECT_TRUE(LaneLayout::lanes(automation).empty());
    EXPECT_TRUE(LaneLayout::layout(automation.faderSetup.rows, automation.faderSetup, 64, {}, {}).empty());
    EXPECT_EQ(LaneLayout::totalHeight({}), 0);
}

TEST(LaneLayout, ChannelsComeInStripOrderWhateverBroughtThemIn) {
    AutomationState automation;
    const FaderTrack group{FaderTrack::group, 0};
    const FaderTrack lr{FaderTrack::lr, 0};
    const FaderTrack mon{FaderTrack::mon, 1};
    automation.faderPoints = {point(lr, hour), point(channel(7), hour), point(channel(7), hour)};
    automation.muteCues = {mute(mon, hour)};
    automation.faderSetup.rows = {group};
    automation.faderSetup.shownSends = {send(2, 0)};
    // Each source brings in a strip: points give lr and channel 7, a mute cue gives mon, a setup
    // row gives the group, and a shown send gives channel 2. Channel 7 has two points but one
    // lane, and the send itself stays out because channel 2 is not open.
    EXPECT_EQ(LaneLayout::lanes(automation), (std::vector<FaderTrack>{channel(2), channel(7), group, mon, lr}));
}

TEST(LaneLayout, ASendWithAPointBringsItsChannelAndShowsItselfOnlyWhenOpenAndShown) {
    AutomationState automation;
    automation.faderPoints = {point(send(5, 3), hour)};
    EXPECT_EQ(LaneLayout::lanes(automation), std::vector<FaderTrack>{channel(5)});
    // Opening the channel is not enough; the send must also be among the shown ones.
    automation.faderSetup.open = {channel(5)};
    EXPECT_EQ(LaneLayout::lanes(automation), std::vector<FaderTrack>{channel(5)});
    automation.faderSetup.shownSends = {send(5, 3), send(5, 1), panOf(5), send(6, 0)};
    // Pan (aux -1) comes before the sends, which follow by rising aux whatever order they were
    // listed in. Channel 6 arrives through its shown send, but is closed, so that send gets no
    // lane.
    EXPECT_EQ(LaneLayout::lanes(automation),
              (std::vector<FaderTrack>{channel(5), panOf(5), send(5, 1), send(5, 3), channel(6)}));
}

TEST(LaneLayout, AHiddenChannelHasNoLaneAndNeitherHaveItsSends) {
    AutomationState automation;
    automation.faderPoints = {point(channel(2), hour), point(send(2, 0), hour), point(channel(3), hour)};
    automation.faderSetup.open = {channel(2)};
    automation.faderSetup.shownSends = {send(2, 0)};
    // Hiding wins over everything else that would bring the strip in: its points, its open state
    // and its shown send.
    automation.faderSetup.hidden = {channel(2)};
    EXPECT_EQ(LaneLayout::lanes(automation), std::vector<FaderTrack>{channel(3)});
}

TEST(LaneLayout, FoldedSendsAreTheShownAutomatedSendsOfAClosedRow) {
    AutomationState automation;
    // Send 4 has automation but is not shown, so it counts in sendsWithAutomation() and not in
    // foldedSends(). A mute cue counts as automation just as a point does, which is how pan gets
    // in.
    automation.faderPoints = {point(send(1, 1), hour), point(send(1, 4), hour)};
    automation.muteCues = {mute(panOf(1), hour)};
    automation.faderSetup.shownSends = {send(1, 1), panOf(1), send(1, 2)};  // send 2: shown, no automation
    EXPECT_EQ(LaneLayout::foldedSends(channel(1), automation), (std::vector<FaderTrack>{panOf(1), send(1, 1)}));
    EXPECT_EQ(sortedCopy({LaneLayout::sendsWithAutomation(channel(1), automation).begin(),
                          LaneLayout::sendsWithAutomation(channel(1), automation).end()}),
              sortedCopy({panOf(1), send(1, 1), send(1, 4)}));
    EXPECT_TRUE(LaneLayout::sendsWithAutomation(send(1, 1), automation).empty());
    // Once the row is open its shown sends have lanes of their own, so none are folded.
    automation.faderSetup.open = {channel(1)};
    EXPECT_TRUE(LaneLayout::foldedSends(channel(1), automation).empty());
}

TEST(LaneLayout, TheAllRowsButtonsReachEveryLaneAndTheFoldedSendsOnce) {
    AutomationState automation;
    automation.faderPoints = {point(channel(1), hour), point(send(1, 2), hour), point(send(4, 0), hour)};
    automation.faderSetup.shownSends = {send(1, 2), send(4, 0)};
    automation.faderSetup.open = {channel(4)};
    const std::vector<FaderTrack> tracks = LaneLayout::rowsCellTracks(automation);
    // Channel 1 is closed, so its folded send is added right after it. Channel 4 is open and its
    // send is already a lane, so it must not be added a second time.
    EXPECT_EQ(tracks, (std::vector<FaderTrack>{channel(1), send(1, 2), channel(4), send(4, 0)}));
    EXPECT_TRUE(LaneLayout::allRead(tracks, automation.faderSetup));
    automation.faderSetup.noRead = {send(1, 2)};  // only a folded send does not play
    EXPECT_FALSE(LaneLayout::allRead(tracks, automation.faderSetup));
    // An empty list does not count as all reading, although no track in it is switched off.
    EXPECT_FALSE(LaneLayout::allRead({}, automation.faderSetup));
}

TEST(LaneLayout, AHiddenStripCountsItsOwnPanAndSendPointsAndAHiddenSendOnlyItsOwn) {
    const std::vector<FaderPoint> points{point(channel(2), hour), point(channel(2), hour), point(channel(2), hour),
                                         point(channel(2), hour), point(send(2, 1), hour), point(panOf(2), hour),
                                         point(channel(3), hour)};
    // Four fader points, one send point and one pan point make 6; the point on channel 3 is left
    // out.
    EXPECT_EQ(LaneLayout::hiddenPointCount(channel(2), points), 6u);
    EXPECT_EQ(LaneLayout::hiddenPointCount(send(2, 1), points), 1u);
    EXPECT_EQ(LaneLayout::hiddenPointCount(channel(7), points), 0u);
}

TEST(LaneLayout, BandsStackWithTheirHeightsAndMuteRows) {
    FaderSetup setup;
    setup.muteRows = {channel(1), panOf(1)};
    const LaneLayout::Heights heights{{channel(2), 20}, {panOf(1), 140}};
    const std::vector<LaneBand> bands =
        LaneLayout::layout({channel(1), panOf(1), channel(2)}, setup, 64, heights, {});
    // Channel 1 takes the default 64 plus a mute row of 32, so its band is 96 high. Pan starts at
    // 96 with its own 140 and gets no mute row although it is listed in muteRows. Channel 2 starts
    // at 96 + 140 = 236, and its stored 20 is raised to 30, for a total of 266.
    EXPECT_EQ(bands, (std::vector<LaneBand>{{channel(1), 0, 96, 32}, {panOf(1), 96, 140, 0}, {channel(2), 236, 30, 0}}));
    EXPECT_EQ(LaneLayout::totalHeight(bands), 266);
}

TEST(LaneLayout, TheMuteRowFollowsTheDefaultHeightWithAFloorOf24) {
    // The mute row is half the default height, rounded: 49 gives 24.5 and so 25, while 36 would
    // give 18 and is lifted to 24.
    for (const auto& [defaultH, expected] : {std::pair{64.0, 32.0}, {36.0, 24.0}, {49.0, 25.0}, {96.0, 48.0}}) {
        EXPECT_EQ(LaneLayout::muteRowHeight(channel(1), {}, defaultH), expected) << defaultH;
    }
    // A mute height stored for the track itself replaces the derived one.
    EXPECT_EQ(LaneLayout::muteRowHeight(channel(1), {{channel(1), 70}}, 64), 70);
    FaderSetup setup;
    setup.muteRows = {channel(1)};
    // The band's height includes the mute row: 36 + 24 = 60.
    EXPECT_EQ(LaneLayout::layout({channel(1)}, setup, 36, {}, {}).front().h, 60);
}

TEST(LaneLayout, HeightEntriesReadBackSkippingWhatDoesNotParse) {
    // Heights are clamped to 20 through 600, so 10 reads as 20 and 900 as 600, and a fraction such
    // as 64.5 is kept. Dropped are the entry with a non-numeric type, the one without a height,
    // the one with two heights and the one with four track parts.
    const LaneLayout::Heights read = LaneLayout::parseHeights("0/3:96,0/3/-1:48,1/0:10,2/1:900,x/1:50,0/4:,0/5:1:2,0/6/1/2:40,0/7:64.5");
    EXPECT_EQ(read, (LaneLayout::Heights{{channel(3), 96}, {panOf(3), 48}, {{1, 0}, 20}, {{2, 1}, 600}, {channel(7), 64.5}}));
    EXPECT_TRUE(LaneLayout::parseHeights("").empty());
    // Empty pieces are dropped before reading, and an aux that is no integer reads as none.
    EXPECT_EQ(LaneLayout::parseHeights(",0/4::96,,0//5:30,"), (LaneLayout::Heights{{channel(4), 96}, {channel(5), 30}}));
    EXPECT_EQ(LaneLayout::parseHeights("0/4/x:96"), (LaneLayout::Heights{{channel(4), 96}}));
    EXPECT_EQ(LaneLayout::parseHeights("0/4/2:50,0/4/x:96"), (LaneLayout::Heights{{send(4, 2), 50}, {channel(4), 96}}));
    // Writing cuts the fraction off rather than rounding, so only whole heights survive a round
    // trip unchanged.
    EXPECT_EQ(LaneLayout::heightEntry(channel(3), 96.7), "0/3:96");
    EXPECT_EQ(LaneLayout::heightEntry(panOf(3), 48), "0/3/-1:48");
    const LaneLayout::Heights both{{channel(3), 96}, {panOf(3), 48}};
    EXPECT_EQ(LaneLayout::parseHeights(LaneLayout::heightsText(both)), both);
}

TEST(LaneLayout, HeightStepsSkipAStepWithinAPoint) {
    struct Case {
        bool taller;
        double from;
        double to;
    };
    // A step less than a point away would hardly show, so it is passed over: 63.5 goes up to 96,
    // not 64, and 64.5 goes down to 48. At the ends, 36 and 380, the height stays put, and a
    // height beyond them steps back to the nearest end.
    for (const Case& c : {Case{true, 64, 96}, {true, 63.5, 96}, {true, 380, 380}, {true, 20, 36}, {false, 64, 48},
                          {false, 36, 36}, {false, 64.5, 48}, {false, 600, 380}}) {
        EXPECT_EQ(LaneLayout::stepHeight(c.taller, c.from), c.to) << c.taller << " " << c.from;
    }
}

// The order of the members matters: the store needs the directory's path and the settings need the
// store, and destruction runs the other way, so the directory goes last.
struct LaneHeightButtons : ::testing::Test {
    testkit::TempDir dir;
    UserDefaults store{dir / "settings.json"};
    TimelineSettings settings{store};
};

TEST_F(LaneHeightButtons, WithoutASelectionTheDefaultStepsAndOwnHeightsGo) {
    settings.setHeightsText("0/1:140");
    settings.setMuteHeightsText("0/1:40");
    // The default goes from 64 to 96, and lanes lose their own heights so that they follow it;
    // mute heights are a separate setting and stay.
    LaneLayout::changeHeights(true, {}, settings);
    EXPECT_EQ(settings.defaultH(), 96);
    EXPECT_EQ(settings.heightsText(), "");
    EXPECT_EQ(settings.muteHeightsText(), "0/1:40");
}

TEST_F(LaneHeightButtons, WithSelectedLanesOnlyThoseStep) {
    settings.setHeightsText("0/1:140,0/5:200");
    // Each selected lane steps from its current height: channel 1 from its own 140 to 96, channel
    // 2 from the default 64 to 48. Channel 5 is not selected and keeps 200, and the default does
    // not move.
    LaneLayout::changeHeights(false, {channel(1), channel(2)}, settings);
    EXPECT_EQ(settings.defaultH(), 64);
    EXPECT_EQ(LaneLayout::parseHeights(settings.heightsText()),
              (LaneLayout::Heights{{channel(1), 96}, {channel(2), 48}, {channel(5), 200}}));
}

TEST(LaneLayout, TheLaneAtABottomEdgeIsTheNextOne) {
    // A band owns its top edge but not its bottom one, so 64 belongs to the second lane and 160,
    // which is 64 + 96, to none. The 32 of the mute row is already inside the 96.
    const std::vector<LaneBand> bands{{channel(1), 0, 64, 0}, {channel(2), 64, 96, 32}};
    EXPECT_EQ(LaneLayout::laneAtY(0, bands)->track, channel(1));
    EXPECT_EQ(LaneLayout::laneAtY(64, bands)->track, channel(2));
    EXPECT_FALSE(LaneLayout::laneAtY(-0.5, bands));
    EXPECT_FALSE(LaneLayout::laneAtY(160, bands));
    EXPECT_FALSE(LaneLayout::laneAtY(10, {}));
}

}  // namespace
}  // namespace tickwell
