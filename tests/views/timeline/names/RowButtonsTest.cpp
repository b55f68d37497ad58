/*
 * These tests cover the R, W and hand buttons on a row and the picker that ticks lanes on and off.
 * A button click acts on the whole selection only when the clicked row belongs to it; otherwise it
 * acts on that row alone. The picker builds its rows from the channel, its automation and the
 * fader setup, and its toggles change that setup. Hiding a lane that has automation asks first, so
 * those tests queue an answer in prompts before the toggle. Neither R, W nor the picker adds a
 * timeline undo step.
 */
#include <gtest/gtest.h>

#include "NamesTesting.hpp"
#include "views/timeline/names/RowButtons.hpp"
#include "views/timeline/names/SendPickerRows.hpp"

namespace tickwell {
namespace {

using testkit::strips::at;
using testkit::strips::channel;
using testkit::strips::panOf;
using testkit::strips::point;
using testkit::strips::send;

struct RowButtonsTest : testkit::NamesFixture {
    // Button 0 confirms a removal and button 1 cancels it in the prompts below.
    static Prompts::Answer answer(std::size_t button) {
        Prompts::Answer chosen;
        chosen.button = button;
        return chosen;
    }
    // Reads the live setup on each call, so the same check can be repeated after every click.
    bool reads(const FaderTrack& track) { return automation().faderSetup.reads(track); }
    bool writes(const FaderTrack& track) { return automation().faderSetup.writes(track); }
};

TEST_F(RowButtonsTest, AnUnselectedRowChangesOnlyItsOwnStrip) {
    // Channel 0 is left out of the selection, so clicks on it must leave channels 1 and 2 alone.
    const std::unordered_set<FaderTrack> selected{channel(1), channel(2)};
    RowButtons::clickRead(model(), channel(0), selected);
    EXPECT_FALSE(reads(channel(0)));
    EXPECT_TRUE(reads(channel(1)));
    EXPECT_TRUE(reads(channel(2)));
    RowButtons::clickWrite(model(), channel(0), selected);
    EXPECT_TRUE(writes(channel(0)));
    EXPECT_FALSE(writes(channel(1)));
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 0u) << "R and W take no undo step";
}

TEST_F(RowButtonsTest, SelectedRowsAllTakeTheOppositeOfTheClickedRow) {
    const FaderTrack a = channel(0);
    const FaderTrack b = channel(1);
    // The two rows start out different, which is what tells a shared target value apart from
    // toggling each row.
    c().faderAutomation().setRead({b}, false);
    const std::unordered_set<FaderTrack> both{a, b};
    RowButtons::clickRead(model(), a, both);
    EXPECT_FALSE(reads(a));
    EXPECT_FALSE(reads(b)) << "B was off already and stays off: never toggled one by one";
    // The clicked row sets the target: b is off here, so both turn on. The click on a above went
    // the other way, from on to off for both.
    RowButtons::clickRead(model(), b, both);
    EXPECT_TRUE(reads(a));
    EXPECT_TRUE(reads(b));

    RowButtons::clickWrite(model(), b, both);
    EXPECT_TRUE(writes(a));
    EXPECT_TRUE(writes(b));
    EXPECT_TRUE(reads(a)) << "W leaves R lit; the row just does not play";
}

TEST_F(RowButtonsTest, HandReturnsTheClickedStripOrEverySelectedOne) {
    const auto now = clock.now();
    c().faderAutomation().setManualMoves({{channel(0), now}, {channel(1), now}, {channel(2), now}});
    // Channel 2 is clicked but not selected, so only it leaves the manual set. The next click is
    // on a selected row and clears the other two.
    RowButtons::clickHand(model(), channel(2), {channel(0), channel(1)});
    EXPECT_EQ(c().faderEngineState().manualTracks, (std::unordered_set<FaderTrack>{channel(0), channel(1)}));
    RowButtons::clickHand(model(), channel(0), {channel(0), channel(1)});
    EXPECT_TRUE(c().faderEngineState().manualTracks.empty());
}

TEST_F(RowButtonsTest, PickerListsMutePanAndEveryDefaultSendTargetWithTheirDots) {
    const FaderTrack ch = channel(4);
    c().faderAutomation().setFaderPoints({point(panOf(4), at(1)), point(send(4, 2), at(1))});
    // The cues cover three cases: the channel's own mute, a send without points, and the pan,
    // whose dot is expected from its points.
    c().faderAutomation().setMuteCues({testkit::strips::mute(ch, at(1)), testkit::strips::mute(send(4, 7), at(1)), testkit::strips::mute(panOf(4), at(2))});
    c().faderAutomation().setMuteRow(send(4, 7), true);
    const std::vector<SendPickerRows::Row> rows = SendPickerRows::rows(ch, model());
    // Mute and pan take the first two places, then 8 FX and 16 Mon targets follow, so send n sits
    // at rows[2 + n]. That makes rows[4] send 2, which has a point.
    ASSERT_EQ(rows.size(), 2u + 24u) << "FX 1-8 and Mon 1-16 without a console list";
    EXPECT_EQ(rows[0].kind, SendPickerRows::Row::Kind::mute);
    EXPECT_EQ(rows[0].track, ch);
    EXPECT_EQ(rows[0].label, "Mute");
    EXPECT_FALSE(rows[0].shown);
    EXPECT_TRUE(rows[0].dot) << "the channel has mute changes";
    EXPECT_EQ(rows[1].label, "Pan");
    EXPECT_TRUE(rows[1].dot) << "the pan's dot looks at points";
    EXPECT_EQ(rows[2].label, "FX 1");
    EXPECT_FALSE(rows[2].dot);
    EXPECT_TRUE(rows[4].dot);
    const SendPickerRows::Row& onOff = rows[2 + 7];
    EXPECT_EQ(onOff.track, send(4, 7));
    EXPECT_EQ(onOff.label, "FX 8");
    EXPECT_TRUE(onOff.dot) << "a send's dot looks at mute changes too";
    EXPECT_TRUE(onOff.onOffShown);
    EXPECT_TRUE(onOff.onOffChanges);
    EXPECT_TRUE(onOff.shown) << "its ON/OFF strip showed the send row";
    EXPECT_EQ(rows.back().label, "Mon 16");
    EXPECT_EQ(SendPickerRows::title(ch, model()), "Lanes of Ch 5");
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(SendPickerRows::title(ch, model()), "Ch 5 rajad");
    EXPECT_EQ(SendPickerRows::rows(ch, model())[1].label, "Panoraam");
}

TEST_F(RowButtonsTest, PickerTicksShowAtOnceAndAskBeforeHidingAutomation) {
    const FaderTrack ch = channel(0);
    const FaderTrack fx = send(0, 0);
    SendPickerRows::toggleSendRow(model(), fx);
    EXPECT_EQ(automation().faderSetup.shownSends, (std::vector<FaderTrack>{fx}));
    EXPECT_EQ(automation().faderSetup.open, (std::vector<FaderTrack>{ch}));
    // Folding is offered while the channel has a shown send. After the hide below it is off again
    // even though the channel is still in the open list, so it does not follow that list alone.
    EXPECT_TRUE(SendPickerRows::foldEnabled(ch, automation().faderSetup));
    SendPickerRows::toggleSendRow(model(), fx);
    EXPECT_TRUE(automation().faderSetup.shownSends.empty()) << "no automation, no question";
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_FALSE(SendPickerRows::foldEnabled(ch, automation().faderSetup));
    EXPECT_EQ(automation().faderSetup.open, (std::vector<FaderTrack>{ch})) << "the channel stays unfolded";

    c().faderAutomation().setMuteCues({testkit::strips::mute(ch, at(1))});
    SendPickerRows::toggleMuteRow(model(), ch);
    ASSERT_EQ(automation().faderSetup.muteRows, (std::vector<FaderTrack>{ch}));
    // The answer must be queued before the toggle, because the toggle asks and acts on the reply
    // within the same call.
    prompts.answers.push_back(answer(1));
    SendPickerRows::toggleMuteRow(model(), ch);
    // One alert after two toggles: showing the row asked nothing, and only hiding it did, because
    // the channel has a mute cue.
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Remove the mute row of Ch 1?");
    EXPECT_EQ(automation().faderSetup.muteRows, (std::vector<FaderTrack>{ch})) << "Cancel leaves it shown";
    prompts.answers.push_back(answer(0));
    SendPickerRows::toggleMuteRow(model(), ch);
    EXPECT_TRUE(automation().faderSetup.muteRows.empty());

    c().faderAutomation().setFaderPoints({point(fx, at(1))});
    SendPickerRows::toggleSendRow(model(), fx);
    prompts.answers.push_back(answer(0));
    SendPickerRows::toggleSendRow(model(), fx);
    // Two questions came from hiding the mute row, first cancelled and then confirmed, and the
    // third from hiding the send, which now has a point.
    EXPECT_EQ(prompts.alerts.size(), 3u);
    EXPECT_TRUE(automation().faderSetup.shownSends.empty());
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 0u) << "the picker takes no undo step";
}

TEST_F(RowButtonsTest, TickingAnOnOffRowShowsTheSendRowAndHidingTheSendKeepsIt) {
    const FaderTrack fx = send(1, 3);
    SendPickerRows::toggleMuteRow(model(), fx);
    EXPECT_EQ(automation().faderSetup.shownSends, (std::vector<FaderTrack>{fx}));
    EXPECT_EQ(automation().faderSetup.open, (std::vector<FaderTrack>{channel(1)}));
    // The send has no automation, so no answer needs queuing. Hiding it leaves its ON/OFF row in
    // muteRows, so the link works one way: the ON/OFF tick shows the send, but hiding the send
    // does not clear the tick.
    SendPickerRows::toggleSendRow(model(), fx);
    EXPECT_TRUE(automation().faderSetup.shownSends.empty());
    EXPECT_EQ(automation().faderSetup.muteRows, (std::vector<FaderTrack>{fx}));
}

}  // namespace
}  // namespace tickwell
