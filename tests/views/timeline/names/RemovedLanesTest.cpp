/*
 * These tests fix how lanes under a channel are titled and how automated lanes that are not shown
 * get listed, counted, described and brought back. Each test writes points or mute cues through
 * faderAutomation(), then reads the result through automation(). The list from RemovedLanes::of
 * feeds both summary() and bringBack(), so its order and size decide the texts and the rows that
 * return. Summary texts depend on the shared language flag, so expectations after a switchTo call
 * are in the language it chose.
 */
#include <gtest/gtest.h>

#include "NamesTesting.hpp"
#include "views/timeline/names/LaneTitle.hpp"
#include "views/timeline/names/RemovedLanes.hpp"

namespace tickwell {
namespace {

using testkit::strips::at;
using testkit::strips::channel;
using testkit::strips::panOf;
using testkit::strips::point;
using testkit::strips::send;

struct RemovedLanesTest : testkit::NamesFixture {};

TEST_F(RemovedLanesTest, TitlesNameChannelsByNumberAndConsoleNameAndSubLanesByWhatTheyDrive) {
    const FaderTrack group{FaderTrack::group, 1};
    c().faderAutomation().setFaderNames({{channel(4), "Channel 5"}, {channel(5), "Vox"}, {{FaderTrack::group, 2}, "Drums"}});
    // Track indices count from zero while titles count from one, so channel(4) reads as 5. A named
    // group moves its "Group 3" into the number part, while an unnamed one leaves that part empty.
    // Send indices 0 to 7 are FX and higher ones are Mon, so index 9 gives 9 - 8 + 1 = Mon 2.
    const std::pair<FaderTrack, LaneTitle> cases[] = {
        {channel(4), {"5", "Ch 5"}},  // the console's default name is no name
        {channel(5), {"6", "Vox"}},
        {channel(6), {"7", "Ch 7"}},
        {group, {"", "Group 2"}},
        {{FaderTrack::group, 2}, {"Group 3", "Drums"}},
        {panOf(4), {"", "\u2194 Pan"}},
        {send(4, 0), {"", "\u2192 FX 1"}},
        {send(4, 9), {"", "\u2192 Mon 2"}},
    };
    for (const auto& [track, title] : cases) {
        EXPECT_EQ(LaneTitle::of(track, c().consoleValuesState().faderNames, model()), title) << track.shortLabel();
    }
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(LaneTitle::of(panOf(4), {}, model()).name, "\u2194 Panoraam");
}

TEST_F(RemovedLanesTest, OnlyAutomatedSubLanesThatAreNotShownAreRemovedSendsFirstInStripOrder) {
    const FaderTrack ch = channel(2);
    // Send 1 has points too, but the setup below shows it, so it must not be listed. The point on
    // channel 3's send must not leak into channel 2's list.
    c().faderAutomation().setFaderPoints({point(send(2, 3), at(1)), point(send(2, 1), at(2)), point(panOf(2), at(3)),
                        point(send(3, 0), at(4))});
    // Send 5 has two cues but must yield one lane. It has no points, so only its cues can bring it
    // into the lists.
    c().faderAutomation().setMuteCues({testkit::strips::mute(send(2, 5), at(1)), testkit::strips::mute(ch, at(2)), testkit::strips::mute(panOf(2), at(3)),
                     testkit::strips::mute(send(2, 5), at(4))});
    setup([&](FaderSetup& s) {
        s.shownSends = {send(2, 1)};
        s.muteRows = {};
    });
    // The pan comes before the sends, and the sends follow by index rather than by the order in
    // which their points were set.
    EXPECT_EQ(RemovedLanes::removedSends(ch, automation()), (std::vector<FaderTrack>{panOf(2), send(2, 3), send(2, 5)}))
        << "a send with only ON/OFF changes counts as automated";
    EXPECT_EQ(RemovedLanes::removedMuteLanes(ch, automation()), (std::vector<FaderTrack>{ch, send(2, 5)}))
        << "the pan has no mute strip";
    const std::vector<RemovedLane> all = RemovedLanes::of(ch, automation());
    // Three pan and send lanes plus two mute lanes make 5. The mute lanes come after the sends, so
    // index 3 is the channel's own mute.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], (RemovedLane{RemovedLane::Kind::mute, ch}));
    EXPECT_TRUE(RemovedLanes::of(send(2, 1), automation()).empty()) << "only channel rows list removed lanes";

    const auto summary = RemovedLanes::summary(ch, all, 0, model());
    EXPECT_EQ(summary.kind, RemovedLanes::Summary::Kind::bringBack);
    EXPECT_EQ(summary.text, "5 removed · Bring back");
    // FX 6 appears twice because its send row and its ON/OFF row are separate lanes, each counted
    // in the 5.
    EXPECT_EQ(summary.help, "Removed lanes with automation (do not play):\nCh 3  \u2192  Pan\nCh 3  \u2192  FX 4\n"
                            "Ch 3  \u2192  FX 6\nCh 3 mute\nCh 3  \u2192  FX 6 ON/OFF");
}

TEST_F(RemovedLanesTest, BadgeTurnsAmberForRemovedLanesAndShowsAFoldedDot) {
    const FaderTrack ch = channel(0);
    auto badge = RemovedLanes::badge(ch, automation());
    EXPECT_EQ(badge.text, "Lanes");
    EXPECT_FALSE(badge.removed);
    EXPECT_FALSE(badge.folded);
    EXPECT_EQ(badge.help, "Automation lanes under this channel: mute, pan and sends (with their ON/OFF).");

    c().faderAutomation().setFaderPoints({point(send(0, 0), at(1)), point(send(0, 1), at(1))});
    c().faderAutomation().setSendRow(send(0, 0), true);
    // Showing a send unfolds its channel, so this toggle closes it, which the next assertion
    // confirms before the badge is read.
    c().faderAutomation().toggleRowOpen(ch);  // folded with one shown automated send
    ASSERT_TRUE(automation().faderSetup.open.empty());
    badge = RemovedLanes::badge(ch, automation());
    // The count covers both automated sends, the folded one and the removed one. When both states
    // apply, the help text speaks of the removed lane.
    EXPECT_EQ(badge.text, "Lanes 2");
    EXPECT_TRUE(badge.removed) << "send 1 has points and is not shown";
    EXPECT_TRUE(badge.folded);
    EXPECT_EQ(badge.help, "Lanes: 1 with automation removed (not playing). Click to choose.");

    c().faderAutomation().setSendRow(send(0, 1), true);  // shows it and unfolds the channel
    c().faderAutomation().toggleRowOpen(ch);
    badge = RemovedLanes::badge(ch, automation());
    EXPECT_FALSE(badge.removed);
    EXPECT_EQ(badge.help, "Lanes: 2 sends folded, still playing. Click to choose.");
    // Both sends are shown now, so of() returns nothing and the summary moves on to the folded
    // sends that still play.
    const auto summary = RemovedLanes::summary(ch, RemovedLanes::of(ch, automation()), 0, model());
    EXPECT_EQ(summary.kind, RemovedLanes::Summary::Kind::show);
    EXPECT_EQ(summary.text, "2 playing · Show");
    EXPECT_EQ(summary.help, "Folded sends with automation (they keep playing):\nCh 1  \u2192  FX 1\nCh 1  \u2192  FX 2");

    LanguageFlag::shared().switchTo(true, false);
    badge = RemovedLanes::badge(ch, automation());
    EXPECT_EQ(badge.text, "Rajad 2");
    EXPECT_EQ(badge.help, "Rajad: 2 sendi kokku pandud, mängivad edasi. Klõpsa, et valida.");
}

TEST_F(RemovedLanesTest, StatusTextCountsPointsElseNamesTheMuteKindElseSaysEmpty) {
    c().faderAutomation().setMuteCues({testkit::strips::mute(channel(1), at(1)), testkit::strips::mute(send(1, 0), at(1))});
    struct Case {
        FaderTrack row;
        std::size_t points;
        const char* english;
        const char* estonian;
    };
    // Points win over cues: channel(1) has a mute cue yet reads "3 pts" when given 3. With 0
    // points the cue's kind is named, and channel(2), which has neither, reads as empty.
    const Case cases[] = {
        {channel(1), 3, "3 pts", "3 p"}, {channel(1), 0, "mute", "mute"}, {send(1, 0), 0, "ON/OFF", "ON/OFF"},
        {channel(2), 0, "empty", "tühi"}, {channel(2), 12, "12 pts", "12 p"},
    };
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        for (const Case& each : cases) {
            // The empty removed list rules out the bring-back text, and no shown sends are folded,
            // so the summary ends at the plain status.
            const auto summary = RemovedLanes::summary(each.row, {}, each.points, model());
            EXPECT_EQ(summary.kind, RemovedLanes::Summary::Kind::status);
            EXPECT_EQ(summary.text, estonian ? each.estonian : each.english) << each.row.shortLabel() << each.points;
        }
    }
}

TEST_F(RemovedLanesTest, BringBackShowsEveryLaneAndOneUndoTakesThemAllAway) {
    const FaderTrack ch = channel(3);
    c().faderAutomation().setFaderPoints({point(send(3, 2), at(1))});
    c().faderAutomation().setMuteCues({testkit::strips::mute(ch, at(1)), testkit::strips::mute(send(3, 2), at(2))});
    // This is a copy by value, so it keeps the old rows while bringBack changes the live setup.
    const FaderSetup before = automation().faderSetup;
    const std::vector<RemovedLane> removed = RemovedLanes::of(ch, automation());
    // One send row, the channel's mute and the send's ON/OFF row make three lanes from only two
    // tracks.
    ASSERT_EQ(removed.size(), 3u);

    RemovedLanes::bringBack(model(), removed);
    EXPECT_TRUE(RemovedLanes::of(ch, automation()).empty());
    EXPECT_EQ(automation().faderSetup.muteRows, (std::vector<FaderTrack>{ch, send(3, 2)}));
    EXPECT_EQ(automation().faderSetup.open, (std::vector<FaderTrack>{ch})) << "a send that comes back unfolds";
    // Three lanes came back but the stack holds one entry, which also shows that setting the
    // points and cues above added none.
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 1u);

    ASSERT_TRUE(c().faderAutomation().undoTimeline());
    EXPECT_EQ(automation().faderSetup.muteRows, before.muteRows);
    EXPECT_EQ(automation().faderSetup.shownSends, before.shownSends);
    // Undo hides the rows but leaves the points and cues, so the same three lanes count as removed
    // again.
    EXPECT_EQ(RemovedLanes::of(ch, automation()).size(), 3u);
}

}  // namespace
}  // namespace tickwell
