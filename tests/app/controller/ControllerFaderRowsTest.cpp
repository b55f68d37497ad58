/*
 * Checks how edits through faderAutomation() change the lists of FaderSetup: rows, shown lanes,
 * open strips, R off, W and hidden strips. The tests make an edit on a started Controller and
 * compare whole lists in automationState().faderSetup, so the order of entries counts as much as
 * their presence. One edit often touches several lists, and the tests pin which of them its
 * opposite undoes and which it leaves alone. Edits that must have no effect run through
 * expectNoChange, which compares the timeline revision too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControllerFixture.hpp"

namespace tickwell {
namespace {

using Strips = std::vector<FaderTrack>;

// Indices count from zero, so index 1 is channel 2.
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};
const FaderTrack ch5{FaderTrack::channel, 4};
// The third value is the aux: a track with one is a lane of its strip, here of ch3, and not a
// strip itself.
const FaderTrack ch3Send{FaderTrack::channel, 2, 4};
const FaderTrack ch5Send2{FaderTrack::channel, 4, 2};
// The pan takes the aux place as a send does, and sorts between ch5 and ch5Send2.
const FaderTrack ch5Pan{FaderTrack::channel, 4, FaderTrack::panAux};

// The time and level are the same for all points, since only the track matters to the rows.
FaderPoint pointOf(const FaderTrack& track) { return FaderPoint(UUID::random(), {1, 0, 0, 0}, track, -10); }
MuteCue muteOf(const FaderTrack& track) { return MuteCue{UUID::random(), {1, 0, 0, 0}, track, true}; }

class ControllerFaderRows : public testkit::ControllerFixture {
protected:
    // Runs while the test object is built, after the base fixture's members it needs. The
    // reference holds only as long as a test calls neither makeController() nor dropController(),
    // which destroy this Controller.
    Controller& c = started();
    const FaderSetup& setup() const { return c.automationState().faderSetup; }
    // Runs `edit`, which must change nothing: no new revision, so no save and no replanning.
    template <class Edit>
    void expectNoChange(Edit edit, const char* what) {
        // A copy, because setup() refers to the live state that `edit` could change.
        const FaderSetup before = setup();
        const auto rev = c.timelineRev();
        edit();
        EXPECT_EQ(setup(), before) << what;
        // Equal lists alone would not show an edit that wrote the same setup again and raised the
        // revision.
        EXPECT_EQ(c.timelineRev(), rev) << what;
    }
};

TEST_F(ControllerFaderRows, AddsTheRowOfTheParentStripOnce) {
    const auto rev = c.timelineRev();
    c.faderAutomation().addFaderRow(ch3Send);
    EXPECT_EQ(setup().rows, Strips{ch3});
    EXPECT_GT(c.timelineRev(), rev);
    expectNoChange([&] { c.faderAutomation().addFaderRow(ch3); }, "a second row of channel 3");
    // Added after ch3 but expected before it: rows are kept in track order, not in the order they
    // were added.
    c.faderAutomation().addFaderRow(ch2);
    EXPECT_EQ(setup().rows, (Strips{ch2, ch3}));
}

TEST_F(ControllerFaderRows, ReadOffKeepsNoReadSortedAndReadOnKeepsTheOrderOfTheRest) {
    c.faderAutomation().setRead({ch5, ch2}, false);
    EXPECT_EQ(setup().noRead, (Strips{ch2, ch5}));
    // A pan has an R of its own: ch5Pan gets its entry although ch5 is already listed.
    c.faderAutomation().setRead({ch3, ch5Pan}, false);
    EXPECT_EQ(setup().noRead, (Strips{ch2, ch3, ch5, ch5Pan}));
    c.faderAutomation().setRead({ch3}, true);
    EXPECT_EQ(setup().noRead, (Strips{ch2, ch5, ch5Pan}));
    expectNoChange([&] { c.faderAutomation().setRead({ch3}, true); }, "R on for a strip that reads");
}

TEST_F(ControllerFaderRows, WriteAllOffEmptiesWriteAndClearsWritingNewStrips) {
    c.faderAutomation().setWrite({ch5, ch2}, true);
    // Adds to what is on already: ch3 joins ch2 and ch5.
    c.faderAutomation().setWriteAll(true, {ch3});
    EXPECT_TRUE(setup().writeNew);
    EXPECT_EQ(setup().write, (Strips{ch2, ch3, ch5}));
    c.faderAutomation().setWrite({ch5}, false);
    EXPECT_EQ(setup().write, (Strips{ch2, ch3}));
    // Switching off needs no strips named: ch2 and ch3 lose W although the list is empty.
    c.faderAutomation().setWriteAll(false, {});
    EXPECT_FALSE(setup().writeNew);
    EXPECT_TRUE(setup().write.empty());
}

TEST_F(ControllerFaderRows, AMuteLaneOfASendShowsTheSendUnfoldsAndAddsTheRow) {
    expectNoChange([&] { c.faderAutomation().setMuteRow(ch5Pan, true); }, "a mute lane for a pan");
    c.faderAutomation().setMuteRow(ch5Send2, true);
    EXPECT_EQ(setup().muteRows, Strips{ch5Send2});
    EXPECT_EQ(setup().shownSends, Strips{ch5Send2});
    EXPECT_EQ(setup().open, Strips{ch5});
    EXPECT_EQ(setup().rows, Strips{ch5});
    // Takes back only the mute lane; the shown send and the row that came with it stay.
    c.faderAutomation().setMuteRow(ch5Send2, false);
    EXPECT_TRUE(setup().muteRows.empty());
    EXPECT_EQ(setup().shownSends, Strips{ch5Send2});
    EXPECT_EQ(setup().rows, Strips{ch5});
}

TEST_F(ControllerFaderRows, ASendLaneUnfoldsItsStripAndHidingItKeepsTheRow) {
    // Unlike a mute lane, a send lane is allowed for a pan.
    c.faderAutomation().setSendRow(ch5Pan, true);
    EXPECT_EQ(setup().shownSends, Strips{ch5Pan});
    EXPECT_EQ(setup().open, Strips{ch5});
    EXPECT_EQ(setup().rows, Strips{ch5});
    c.faderAutomation().setSendRow(ch5Pan, false);
    EXPECT_TRUE(setup().shownSends.empty());
    EXPECT_EQ(setup().open, Strips{ch5});
}

TEST_F(ControllerFaderRows, HidingAStripStopsItAndItsUsedSendsAndUnhidingGivesBackOnlyR) {
    // The point makes the send a used one, so hiding ch5 reaches it without a shown lane.
    c.faderAutomation().setFaderPoints({pointOf(ch5Send2)});
    c.faderAutomation().setWrite({ch5, ch5Send2, ch2}, true);
    c.faderAutomation().setSendRow(ch5Pan, true);  // a shown lane without automation
    c.faderAutomation().addFaderRow(ch5);
    c.faderAutomation().hideTracks({ch5, ch5Send2});  // entries with an aux are not strips to hide
    EXPECT_EQ(setup().hidden, Strips{ch5});
    // Remembers that R was on when the strip was hidden, which decides whether unhiding gives it
    // back.
    EXPECT_EQ(setup().hiddenRead, Strips{ch5});
    // ch5 is the hidden strip, ch5Pan is here for its shown lane and ch5Send2 for its point.
    EXPECT_EQ(setup().noRead, (Strips{ch5, ch5Pan, ch5Send2}));
    EXPECT_EQ(setup().write, Strips{ch2});
    EXPECT_EQ(setup().rows, Strips{ch5}) << "rows stay";
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u) << "points stay";

    // Two of the three R off entries go: ch5, listed in hiddenRead, and ch5Send2, which has a
    // point.
    c.faderAutomation().unhideTracks({ch5});
    EXPECT_TRUE(setup().hidden.empty());
    EXPECT_TRUE(setup().hiddenRead.empty());
    // The shown pan without points or mute changes stays R off; W is never given back.
    EXPECT_EQ(setup().noRead, Strips{ch5Pan});
    EXPECT_EQ(setup().write, Strips{ch2});
}

TEST_F(ControllerFaderRows, AStripHiddenWithROffStaysROffWhenUnhidden) {
    // With R off before the hiding, nothing goes into hiddenRead, so unhiding has no R to give
    // back.
    c.faderAutomation().setRead({ch3}, false);
    c.faderAutomation().hideTracks({ch3});
    EXPECT_TRUE(setup().hiddenRead.empty());
    c.faderAutomation().unhideTracks({ch3});
    EXPECT_EQ(setup().noRead, Strips{ch3});
    expectNoChange([&] { c.faderAutomation().unhideTracks({ch3}); }, "unhiding a strip that is not hidden");
}

TEST_F(ControllerFaderRows, TogglingOpenAddsAtTheSortedPlaceAndRemovesAgain) {
    c.faderAutomation().toggleRowOpen(ch5);
    c.faderAutomation().toggleRowOpen(ch2);
    EXPECT_EQ(setup().open, (Strips{ch2, ch5}));
    c.faderAutomation().toggleRowOpen(ch5);
    EXPECT_EQ(setup().open, Strips{ch2});
}

TEST_F(ControllerFaderRows, AutomatedStripsGetOneRowEachUnlessHidden) {
    // Two tracks of ch5 must end in a single row, and ch2 is hidden before rows are added, so its
    // point brings none. Channel 3 gets its row from a mute cue on a send alone.
    c.faderAutomation().setFaderPoints({pointOf(ch5Send2), pointOf(ch5Pan), pointOf(ch2)});
    c.faderAutomation().setMuteCues({muteOf(ch3Send)});
    c.faderAutomation().hideTracks({ch2});
    c.faderAutomation().addRowsForAutomatedTracks();
    EXPECT_EQ(setup().rows, (Strips{ch3, ch5}));
    expectNoChange([&] { c.faderAutomation().addRowsForAutomatedTracks(); }, "every automated strip has its row");
}

TEST_F(ControllerFaderRows, RemovingRowsKeepsTheirAutomationAndLanes) {
    c.faderAutomation().setFaderPoints({pointOf(ch5)});
    // Also adds the row of ch5, which is the one removed below.
    c.faderAutomation().setMuteRow(ch5Send2, true);
    c.faderAutomation().addFaderRow(ch2);
    c.faderAutomation().removeRows({ch5});
    EXPECT_EQ(setup().rows, Strips{ch2});
    EXPECT_EQ(setup().muteRows, Strips{ch5Send2});
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
    expectNoChange([&] { c.faderAutomation().removeRows({ch5}); }, "removing a row that is gone");
}

TEST_F(ControllerFaderRows, ARecordedSendShowsItsLaneRowAndWithWriteNewItsW) {
    c.faderAutomation().showRecordedTrack(ch5Send2);
    EXPECT_EQ(setup().rows, Strips{ch5});
    EXPECT_EQ(setup().shownSends, Strips{ch5Send2});
    EXPECT_EQ(setup().open, Strips{ch5});
    EXPECT_TRUE(setup().write.empty());
    // With no strips named this sets only writeNew. W then comes with the next recorded track: ch3
    // gets it, while ch5Send2, recorded before, does not.
    c.faderAutomation().setWriteAll(true, {});
    c.faderAutomation().showRecordedTrack(ch3);
    EXPECT_EQ(setup().write, Strips{ch3});
    EXPECT_EQ(setup().rows, (Strips{ch3, ch5}));
}

TEST_F(ControllerFaderRows, WriteNewCountsOnlyStripsWithoutAutomationOfTheirOwn) {
    EXPECT_FALSE(c.faderAutomation().isWriteTrack(ch5));
    // No strip is in the write list here, so the answer for ch5 comes from writeNew alone.
    c.faderAutomation().setWriteAll(true, {});
    EXPECT_TRUE(c.faderAutomation().isWriteTrack(ch5));
    c.faderAutomation().setFaderPoints({pointOf(ch5Send2)});
    EXPECT_TRUE(c.faderAutomation().isWriteTrack(ch5)) << "a point of its send does not count";
    c.faderAutomation().setFaderPoints({pointOf(ch5)});
    EXPECT_FALSE(c.faderAutomation().isWriteTrack(ch5));
    // A mute cue counts as automation just as a point does.
    c.faderAutomation().setMuteCues({muteOf(ch3)});
    EXPECT_FALSE(c.faderAutomation().isWriteTrack(ch3));
    // W set by hand holds whatever automation the strip has: ch5 still has its point.
    c.faderAutomation().setWrite({ch5}, true);
    EXPECT_TRUE(c.faderAutomation().isWriteTrack(ch5));
}

}  // namespace
}  // namespace tickwell
