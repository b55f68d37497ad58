/*
 * Drives the markers lane as a user would, with clicks, drags and typed names, and checks the
 * result in the controller's stored markers. The lane and MarkerEdits work on the view's model,
 * changes end up in the fader setup, and the flags are then looked up again by marker id. The
 * state of a rename or a drag lives in the shared view state, so the tests also check that it is
 * set and cleared. Events are drained after each action, before the lane is looked at.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QMenu>

#include "TimelineWidgetTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/timeline/MarkerEdits.hpp"
#include "views/timeline/MarkerFlag.hpp"
#include "views/timeline/MarkersLane.hpp"
#include "views/timeline/TimelineColors.hpp"

namespace tickwell {
namespace {

struct MarkersLaneShown : testkit::TimelineTest {
    // 600 points for 30 s from 01:00:00:00 at first: 20 points a second.
    MarkersLane& shown() {
        auto* lane = new MarkersLane(view->model());
        lane->setFixedHeight(24);
        return shownAtTop(lane, {600, 60});
    }
    const std::vector<TimeMarker>& markers() const { return controller->automationState().faderSetup.markers; }
    // Copies the whole fader setup and replaces only its markers, so its other settings stay as
    // they were.
    void setMarkers(std::vector<TimeMarker> list) {
        FaderSetup setup = controller->automationState().faderSetup;
        setup.markers = std::move(list);
        controller->faderAutomation().setFaderSetup(setup);
        testkit::drainEvents();
    }
    static TimeMarker marker(Timecode tc, std::string name, std::int64_t color = 0) {
        return TimeMarker{UUID::random(), tc, std::move(name), color};
    }
    void doubleClick(QWidget& widget, QPoint at) {
        QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
        testkit::drainEvents();
    }
};

TEST_F(MarkersLaneShown, ADoubleClickAddsANumberedMarkerInTheNextColourAndOpensItsName) {
    MarkersLane& l = shown();
    EXPECT_TRUE(l.showsHint());
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-markers-empty-en.png"));
    // At 20 points a second, x = 200 is 10 s after the window's start, hence 01:00:10:00.
    doubleClick(l, {200, 13});
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0].name, "Marker 1");
    EXPECT_EQ(markers()[0].tc, (Timecode{1, 0, 10, 0}));
    EXPECT_EQ(markerColor(markers()[0].color), hexColor(0xF2B84B));
    EXPECT_FALSE(l.showsHint());
    EXPECT_EQ(state().markers.renaming, markers()[0].id);
    ASSERT_NE(l.renameField(), nullptr);
    EXPECT_EQ(l.renameField()->text(), QStringLiteral("Marker 1"));
    EXPECT_EQ(l.renameField()->placeholderText(), QStringLiteral("Name"));
    l.commitRename();
    // The markers go in at 3612 to 3617 s, all after the first at 3610 s, so the list index
    // follows the number in the name. There are six colours, so Marker 7 takes the first one
    // again.
    for (int i = 2; i <= 7; ++i) MarkerEdits::add(view->model(), 3610 + i, 25);
    EXPECT_EQ(markers()[1].name, "Marker 2");
    EXPECT_EQ(markerColor(markers()[1].color), hexColor(0x3CCF6E));
    EXPECT_EQ(markers()[6].name, "Marker 7");
    EXPECT_EQ(markerColor(markers()[6].color), hexColor(0xF2B84B));
}

TEST_F(MarkersLaneShown, ADoubleClickBeforeTheDayAddsAtMidnight) {
    state().window.viewStart = 0;
    MarkersLane& l = shown();
    // With the window moved to the start of the day, -100 falls before midnight. The marker is
    // still added, but held at 00:00:00:00 instead of wrapping to the end of the day.
    l.addMarkerAt(-100);
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0].tc, (Timecode{}));
}

TEST_F(MarkersLaneShown, MovesKeepWholeFramesFromTheStartOfTheDrag) {
    const TimeMarker m = marker({0, 0, 10, 0}, "Verse");
    setMarkers({m});
    // A frame is 0.04 s here, and times go to the nearest one: 10.019 * 25 = 250.475 stays at
    // frame 250, while 10.02 * 25 = 250.5 goes up to 251. A negative time stops at midnight.
    MarkerEdits::move(view->model(), m.id, 10.019, 25);
    EXPECT_EQ(markers()[0].tc, (Timecode{0, 0, 10, 0}));
    MarkerEdits::move(view->model(), m.id, 10.02, 25);
    EXPECT_EQ(markers()[0].tc, (Timecode{0, 0, 10, 1}));
    MarkerEdits::move(view->model(), m.id, -5, 25);
    EXPECT_EQ(markers()[0].tc, (Timecode{}));
}

TEST_F(MarkersLaneShown, DraggingAFlagMovesItsMarkerPastAnotherAndStopsFollowing) {
    const TimeMarker verse = marker({1, 0, 5, 0}, "Verse");
    const TimeMarker chorus = marker({1, 0, 10, 0}, "Chorus", 1);
    setMarkers({verse, chorus});
    MarkersLane& l = shown();
    MarkerFlag* flag = l.flag(verse.id);
    ASSERT_NE(flag, nullptr);
    // Verse is 5 s into the window, and 5 * 20 = 100 points.
    EXPECT_EQ(flag->pos(), QPoint(100, 2));
    // The flag moves with the drag: one step, as its own positions.
    drag(*flag, {10, 10}, {10 + 200, 10}, 1);  // 10 s later
    ASSERT_EQ(markers().size(), 2u);
    // The list is kept in time order: Verse, now at 15 s, comes after Chorus at 10 s, so the
    // indexes have swapped. Code that holds on to a marker across a move has to go by its id.
    EXPECT_EQ(markers()[0].id, chorus.id);
    EXPECT_EQ(markers()[1].tc, (Timecode{1, 0, 15, 0}));
    // Moving a flag by hand turns follow off.
    EXPECT_FALSE(state().tools.follow);
    EXPECT_FALSE(state().markers.drag.has_value()) << "cleared at the end of the drag";
    EXPECT_EQ(l.flag(verse.id)->pos(), QPoint(300, 2));

    // Onto the same frame as the other, the two keep their order.
    drag(*l.flag(verse.id), {10, 10}, {10 - 100, 10}, 1);
    // 100 points back are 5 s, from 01:00:15:00 to the 01:00:10:00 of Chorus. Equal times are
    // allowed, and Verse stays second because it was second before the move.
    EXPECT_EQ(markers()[0].id, chorus.id);
    EXPECT_EQ(markers()[1].id, verse.id);
    EXPECT_EQ(markers()[1].tc, markers()[0].tc);
}

TEST_F(MarkersLaneShown, RenamingTrimsCutsAtSixtyCharactersAndKeepsTheNameForBlanks) {
    // Blanks are trimmed from both ends, and a name with nothing left gives no value, which the
    // rename takes as "keep the old name".
    EXPECT_EQ(MarkerEdits::cleanName(QStringLiteral("  Chorus\t")), "Chorus");
    EXPECT_EQ(MarkerEdits::cleanName(QStringLiteral(" \t ")), std::nullopt);
    EXPECT_EQ(MarkerEdits::cleanName(QString(70, QLatin1Char('x'))), std::string(60, 'x'));
    // An e with a combining accent is one character to the reader but two code points and three
    // bytes in UTF-8. The cut counts what is seen, so 60 of the 61 remain, 180 bytes, and no
    // accent is parted from its letter.
    EXPECT_EQ(MarkerEdits::cleanName(QString::fromUtf8("e\u0301").repeated(61))->size(), 60 * 3) << "characters as seen";

    const TimeMarker m = marker({1, 0, 5, 0}, "Verse");
    setMarkers({m});
    MarkersLane& l = shown();
    doubleClick(*l.flag(m.id), {5, 5});
    ASSERT_NE(l.renameField(), nullptr);
    l.renameField()->selectAll();
    QTest::keyClicks(l.renameField(), QStringLiteral("   "));
    // Return ends the rename even though the text is blank: the stored name stays and the renaming
    // state is cleared.
    QTest::keyClick(l.renameField(), Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(markers()[0].name, "Verse");
    EXPECT_EQ(state().markers.renaming, std::nullopt);

    // Closing the popover by a click elsewhere keeps what was typed.
    l.beginRename(m.id);
    testkit::drainEvents();
    ASSERT_NE(l.renameField(), nullptr);
    l.renameField()->selectAll();
    QTest::keyClicks(l.renameField(), QStringLiteral(" Bridge "));
    testkit::grabbed(*l.renameField()->window()).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-marker-rename-en.png"));
    // Closing the window commits through the same cleaning, so " Bridge " is stored without its
    // blanks.
    l.renameField()->window()->close();
    testkit::drainEvents();
    EXPECT_EQ(markers()[0].name, "Bridge");
    EXPECT_EQ(state().markers.renaming, std::nullopt);
}

TEST_F(MarkersLaneShown, OpeningAnotherNameFieldKeepsWhatWasTypedInTheFirst) {
    const TimeMarker a = marker({1, 0, 5, 0}, "A");
    const TimeMarker b = marker({1, 0, 10, 0}, "B");
    setMarkers({a, b});
    MarkersLane& l = shown();
    l.beginRename(a.id);
    testkit::drainEvents();
    l.renameField()->selectAll();
    QTest::keyClicks(l.renameField(), QStringLiteral("Intro"));
    // The first field is still open with uncommitted text. Its name has to be stored before the
    // second opens, and ending the first rename must not clear the renaming state that now belongs
    // to B.
    l.beginRename(b.id);
    testkit::drainEvents();
    EXPECT_EQ(markers()[0].name, "Intro");
    EXPECT_EQ(state().markers.renaming, b.id);
    ASSERT_NE(l.renameField(), nullptr);
    EXPECT_EQ(l.renameField()->text(), QStringLiteral("B"));
}

TEST_F(MarkersLaneShown, FlagsShowTheClampedColourABlankForNoNameAndOnlyNearTheWindow) {
    // Colour numbers outside the six are clamped, not wrapped: 9 shows the last colour and -1 the
    // first. This differs from adding markers, where the seventh starts over.
    const TimeMarker cyan = marker({1, 0, 1, 0}, "Far", 9);
    const TimeMarker yellow = marker({1, 0, 2, 0}, "", -1);
    const TimeMarker left = marker({0, 59, 53, 0}, "Left");   // x = -140
    const TimeMarker gone = marker({0, 59, 52, 0}, "Gone");   // x = -160
    setMarkers({gone, left, cyan, yellow});
    MarkersLane& l = shown();
    EXPECT_EQ(l.flag(cyan.id)->colour(), hexColor(0x4FD1D9));
    EXPECT_EQ(l.flag(yellow.id)->colour(), hexColor(0xF2B84B));
    EXPECT_EQ(l.flag(yellow.id)->shownName(), QStringLiteral(" "));
    // Flags are also made a little to the left of the window, at -140 but no longer at -160. So
    // flag() gives null for a marker that exists but is too far out, as well as for a deleted one.
    ASSERT_NE(l.flag(left.id), nullptr);
    EXPECT_EQ(l.flag(left.id)->x(), -140);
    EXPECT_EQ(l.flag(gone.id), nullptr);
    EXPECT_LE(l.flag(cyan.id)->width(), MarkerFlag::maxWidth + 2);
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-markers-en.png"));

    controller->faderAutomation().deleteMarker(cyan.id);
    controller->faderAutomation().deleteMarker(yellow.id);
    controller->faderAutomation().deleteMarker(left.id);
    controller->faderAutomation().deleteMarker(gone.id);
    testkit::drainEvents();
    // The hint depends on there being no markers at all, so it comes back once the last is
    // deleted.
    EXPECT_TRUE(l.showsHint());
    EXPECT_EQ(l.flag(cyan.id), nullptr);
}

TEST_F(MarkersLaneShown, ShowsItsTextsInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    // The names stand in the order of the colour numbers: yellow is 0, green 1 and turquoise 5,
    // matching the colours checked in the tests above.
    EXPECT_EQ(MarkerEdits::colourNames(),
              (std::vector<QString>{QStringLiteral("Kollane"), QStringLiteral("Roheline"), QStringLiteral("Sinine"),
                                    QStringLiteral("Lilla"), QStringLiteral("Roosa"), QString::fromUtf8("Türkiis")}));
    MarkersLane& l = shown();
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-markers-empty-et.png"));
    l.addMarkerAt(100);
    testkit::drainEvents();
    ASSERT_NE(l.renameField(), nullptr);
    EXPECT_EQ(l.renameField()->placeholderText(), QStringLiteral("Nimi"));
    EXPECT_EQ(markers()[0].name, "Marker 1") << "the same in both languages";
    l.commitRename();
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-markers-et.png"));
}

}  // namespace
}  // namespace tickwell
