/*
 * Drives the inspector for selected fader points: what its time and level fields show, and what
 * typed values do to the stored points. Each test stores points in the controller, selects some by
 * id and types into a field. It then checks the points, the number of undo steps and the beeps
 * that mark a refused entry. What the level field means depends on the selected tracks: a level in
 * dB, a pan, or nothing that can be typed when the two are mixed.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "KeyTyping.hpp"
#include "TimelineWidgetTesting.hpp"
#include "faders/PanLaw.hpp"
#include "views/common/CommitField.hpp"
#include "views/timeline/PointInspector.hpp"

namespace tickwell {
namespace {

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
// The third value tells apart the tracks of one channel: left out it is the fader, panAux is the
// pan, and another number is a send.
const FaderTrack ch1Pan{FaderTrack::channel, 0, FaderTrack::panAux};
const FaderTrack ch1Send{FaderTrack::channel, 0, 3};

FaderPoint point(const FaderTrack& track, Timecode tc, double level) { return FaderPoint(UUID::random(), tc, track, level); }

struct InspectorShown : testkit::TimelineTest {
    // The points are stored before the selection is set, because the selection holds only ids that
    // are looked up among them.
    PointInspector& shown(std::vector<FaderPoint> points, std::unordered_set<UUID> selected) {
        controller->faderAutomation().setFaderPoints(std::move(points));
        auto* inspector = new PointInspector(view->model());
        inspector->setSelection(selected, 25);
        return shownAtTop(inspector, {500, 40});
    }
    const std::vector<FaderPoint>& points() const { return controller->automationState().faderPoints; }
};

TEST_F(InspectorShown, OnePointShowsItsTimeAndLevel) {
    const FaderPoint p = point(ch1, {1, 0, 10, 0}, -6);
    PointInspector& i = shown({p}, {p.id});
    EXPECT_EQ(i.countLabel().text(), QStringLiteral("Time"));
    ASSERT_NE(i.timeField(), nullptr);
    EXPECT_EQ(i.timeField()->text(), QStringLiteral("01:00:10:00"));
    EXPECT_EQ(i.levelLabel().text(), QStringLiteral("Level"));
    // The field shows the true minus sign, not the hyphen of the keyboard, so the expected text is
    // written in UTF-8. Typed values may use the hyphen, as the tooltip says.
    EXPECT_EQ(i.levelField().text(), QString::fromUtf8("−6.0"));
    EXPECT_TRUE(i.unitLabel().isVisible());
    EXPECT_EQ(i.levelField().toolTip(), QStringLiteral("Level in dB: e.g. -6, 0, +3, -inf. Enter applies."));
}

TEST_F(InspectorShown, DifferentLevelsAreMixedAndOneTypedLevelSetsThemAllInOneUndoStep) {
    const FaderPoint a = point(ch1, {1, 0, 10, 0}, -6);
    const FaderPoint b = point(ch2, {1, 0, 12, 0}, -3);
    PointInspector& i = shown({a, b}, {a.id, b.id});
    EXPECT_EQ(i.countLabel().text(), QStringLiteral("2 points"));
    // The time field exists only for a single selected point, so callers must check for null
    // before using it.
    EXPECT_EQ(i.timeField(), nullptr);
    EXPECT_EQ(i.levelField().text(), QString());
    EXPECT_EQ(i.levelField().placeholderText(), QStringLiteral("mixed"));
    // One entry writes both points but makes a single undo step. Now that the levels agree, the
    // field shows the value instead of "mixed".
    enter(i.levelField(), QStringLiteral("0"));
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(points()[0].level, 0);
    EXPECT_EQ(points()[1].level, 0);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(i.levelField().text(), QString::fromUtf8("0.0"));
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-inspector-en.png"));
}

TEST_F(InspectorShown, PanPointsShowAndTakePans) {
    // Pans are stored in the level of a point, and PanLaw converts both ways. Negative pans are to
    // the left, so -30 reads "L 30".
    const FaderPoint a = point(ch1Pan, {1, 0, 10, 0}, PanLaw::level(-30));
    const FaderPoint b = point(ch1Pan, {1, 0, 12, 0}, PanLaw::level(-30));
    PointInspector& i = shown({a, b}, {a.id, b.id});
    EXPECT_EQ(i.levelLabel().text(), QStringLiteral("Pan"));
    EXPECT_EQ(i.levelField().text(), QStringLiteral("L 30"));
    EXPECT_FALSE(i.unitLabel().isVisible());
    EXPECT_EQ(i.levelField().toolTip(), QStringLiteral("Pan: e.g. L30, C, R12. Enter applies."));
    enter(i.levelField(), QStringLiteral("R12"));
    EXPECT_EQ(PanLaw::text(points()[0].level), "R 12");
    EXPECT_EQ(PanLaw::text(points()[1].level), "R 12");
    // Cleared, a pan field means centre.
    enter(i.levelField(), QString());
    EXPECT_EQ(PanLaw::text(points()[0].level), "C");
    EXPECT_EQ(PanLaw::text(points()[1].level), "C");
    // R12 and the clearing are one undo step each, though both change two points.
    EXPECT_EQ(undoCount(), 2u);
}

TEST_F(InspectorShown, PansMixedWithLevelsRefuseEveryTypedValue) {
    const FaderPoint a = point(ch1, {1, 0, 10, 0}, -6);
    const FaderPoint b = point(ch1Pan, {1, 0, 12, 0}, PanLaw::level(20));
    PointInspector& i = shown({a, b}, {a.id, b.id});
    EXPECT_EQ(i.levelLabel().text(), QStringLiteral("Level"));
    EXPECT_EQ(i.levelField().placeholderText(), QStringLiteral("mixed"));
    EXPECT_TRUE(i.unitLabel().isVisible());
    // No single number fits both a level and a pan, so the entry is refused with a beep, the
    // points stay as they were and no undo step is made.
    enter(i.levelField(), QStringLiteral("-3"));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(points()[0].level, -6);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(InspectorShown, AFaderAndASendTakeOneLevelAndAnEmptyFieldIsSilence) {
    const FaderPoint a = point(ch1, {1, 0, 10, 0}, -6);
    const FaderPoint b = point(ch1Send, {1, 0, 12, 0}, -6);
    PointInspector& i = shown({a, b}, {a.id, b.id});
    EXPECT_EQ(i.levelField().text(), QString::fromUtf8("−6.0"));
    enter(i.levelField(), QString());
    // An empty entry on levels is stored as -144 and shown as −∞. On pans the same entry means
    // centre, so the kind of the selection must be known before the text is read.
    EXPECT_EQ(points()[0].level, -144);
    EXPECT_EQ(points()[1].level, -144);
    EXPECT_EQ(i.levelField().text(), QString::fromUtf8("−∞"));
}

TEST_F(InspectorShown, ATypedTimeCarriesFramesAndStopsAtTheNeighboursOfItsStrip) {
    const FaderPoint a = point(ch1, {0, 0, 5, 0}, -6);
    const FaderPoint b = point(ch1, {0, 0, 20, 0}, -6);
    const FaderPoint other = point(ch2, {0, 0, 15, 0}, -6);
    PointInspector& i = shown({a, other, b}, {a.id});
    ASSERT_NE(i.timeField(), nullptr);
    enter(*i.timeField(), QStringLiteral("00:00:10:27"));
    // At 25 frames a second, 27 frames are one second and 2 frames, so 10:27 becomes 11:02 and is
    // not refused.
    EXPECT_EQ(points()[0].tc, (Timecode{0, 0, 11, 2}));
    EXPECT_EQ(undoCount(), 1u);
    enter(*i.timeField(), QStringLiteral("00:00:30:00"));
    // The move can change the order of the list, since the point now shares its time with b, so it
    // is found by id and not by index.
    const auto moved = std::find_if(points().begin(), points().end(), [&](const FaderPoint& p) { return p.id == a.id; });
    EXPECT_EQ(moved->tc, (Timecode{0, 0, 20, 0})) << "up to the next point of its strip, past other strips";
    // A time past the end of the day is not clamped like one past a neighbour: it beeps and leaves
    // the undo count at the two moves before it.
    enter(*i.timeField(), QStringLiteral("24:00:00:00"));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(undoCount(), 2u);
}

TEST_F(InspectorShown, TakesATimeTypedIntoItsClearedTimeField) {
    const FaderPoint p = point(ch1, {1, 0, 25, 0}, -6);
    // The first function stores the point again and builds a new inspector at each call, with the
    // same id. The second reads the time back, or gives none if there is no longer exactly one
    // point.
    testkit::typeIntoClearedField([&]() -> QLineEdit& { return *shown({p}, {p.id}).timeField(); },
                                  [&]() -> std::optional<Timecode> {
                                      if (points().size() != 1) return std::nullopt;
                                      return points()[0].tc;
                                  });
}

TEST_F(InspectorShown, AVanishedSelectionCountsNoPointAndTakesNoLevel) {
    const FaderPoint a = point(ch1, {1, 0, 10, 0}, -6);
    PointInspector& i = shown({a}, {UUID::random()});
    EXPECT_EQ(i.countLabel().text(), QStringLiteral("0 points"));
    EXPECT_EQ(i.levelLabel().text(), QStringLiteral("Level"));
    EXPECT_EQ(i.levelField().text(), QString());
    EXPECT_TRUE(i.unitLabel().isVisible());
    // No selected id matches a point, so there is nothing to write: the typed level is refused
    // with a beep and no undo step.
    enter(i.levelField(), QStringLiteral("-3"));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(InspectorShown, ShowsItsTextsInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    const FaderPoint a = point(ch1, {1, 0, 10, 0}, -6.5);
    const FaderPoint b = point(ch1, {1, 0, 12, 0}, -3);
    PointInspector& i = shown({a, b}, {a.id});
    EXPECT_EQ(i.countLabel().text(), QStringLiteral("Aeg"));
    EXPECT_EQ(i.levelLabel().text(), QStringLiteral("Tase"));
    EXPECT_EQ(i.levelField().text(), QString::fromUtf8("−6,5"));
    // The selection changes on the same inspector, which must replace the time display with the
    // count and the level −6,5 with "erinev", because -6.5 and -3 differ.
    i.setSelection({a.id, b.id}, 25);
    testkit::drainEvents();
    EXPECT_EQ(i.countLabel().text(), QStringLiteral("2 punkti"));
    EXPECT_EQ(i.levelField().placeholderText(), QStringLiteral("erinev"));
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-inspector-et.png"));
}

}  // namespace
}  // namespace tickwell
