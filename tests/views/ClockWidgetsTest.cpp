/*
 * Checks the clock text, the level meter and the choice box as real widgets, by counting their
 * paints and signals and by reading pixels from a grabbed image. Each fixture builds its widget
 * and a host around it; a test opens the host, changes the widget and then looks at the result.
 * Painting happens through the event loop, so tests that count paints have to let pending events
 * run first.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalSpy>

#include "ViewTesting.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/LevelMeter.hpp"
#include "views/common/LevelTexts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {
namespace {

// Counts the paints that reach the clock.
class CountedClock : public FastClockText {
public:
    using FastClockText::FastClockText;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        FastClockText::paintEvent(event);
    }
};

struct FastClockTextOffscreen : testkit::ViewTest {
    // Members are initialised in the order they are declared: the clock needs the box, and the
    // host takes the box with the clock already in it.
    QWidget* box = new QWidget;
    CountedClock* clock = new CountedClock(40, 0.5, box);
    testkit::Host host{box};

    // Measured from the font at run time, because glyph widths differ between systems and a fixed
    // number would not hold.
    qreal templateWidth() const { return QFontMetricsF(Fonts::mono(40)).horizontalAdvance(QStringLiteral("00:00:00:00")); }
};

TEST_F(FastClockTextOffscreen, RepaintsNothingWhenTheSameTextAndColourComeAgain) {
    clock->setGeometry(0, 0, 400, 60);
    clock->setText(QStringLiteral("01:00:00:00"));
    ASSERT_TRUE(host.open({400, 60}));
    ASSERT_TRUE(testkit::spinUntil([&] { return clock->paints > 0; }));
    // Paints left over from opening the window have to arrive before the baseline is taken, or
    // they would count as repaints.
    testkit::drainEvents();
    const int before = clock->paints;
    for (int i = 0; i < 30; ++i) {
        clock->setText(QStringLiteral("01:00:00:00"));
        // Palette::text must be the colour the clock starts with, otherwise the first round would
        // repaint.
        clock->setColor(Palette::text);
        testkit::drainEvents();
    }
    EXPECT_EQ(clock->paints, before);
    clock->setText(QStringLiteral("01:00:00:01"));
    EXPECT_TRUE(testkit::spinUntil([&] { return clock->paints == before + 1; }));
    // The colour changes only after the paint for the text has been seen, since Qt merges pending
    // updates into one paint.
    clock->setColor(Palette::amber);
    EXPECT_TRUE(testkit::spinUntil([&] { return clock->paints == before + 2; }));
}

TEST_F(FastClockTextOffscreen, ItsSizeComesFromTheTemplateNeverFromTheText) {
    clock->setText(QStringLiteral("1"));
    const QSize shortText = clock->sizeHint();
    clock->setText(QStringLiteral("--:--:--:--"));
    EXPECT_EQ(clock->sizeHint(), shortText);
    EXPECT_NEAR(shortText.width(), templateWidth(), 1);
    // The factor 0.5 given to the constructor sets the minimum width as a share of the template.
    EXPECT_NEAR(clock->minimumSizeHint().width(), templateWidth() * 0.5, 1);
}

TEST_F(FastClockTextOffscreen, FontIsFittedToTheWidthAndNeverGrows) {
    ASSERT_TRUE(host.open({800, 80}));
    clock->setGeometry(0, 0, 800, 60);
    EXPECT_DOUBLE_EQ(clock->fittedSize(), 40);
    clock->setGeometry(0, 0, static_cast<int>(templateWidth() / 2), 60);
    // Half the template width gives half of size 40. The tolerance covers the part of a pixel lost
    // in the cast.
    EXPECT_NEAR(clock->fittedSize(), 20, 0.2);
}

TEST_F(FastClockTextOffscreen, ANarrowClockStillDrawsItsWholeText) {
    // Narrower than half the template: the text shrinks further rather than being cut.
    const int width = static_cast<int>(templateWidth() * 0.3);
    clock->setText(QStringLiteral("88:88:88:88"));
    ASSERT_TRUE(host.open({400, 80}));
    // A minimum size hint binds layouts, not setGeometry, so the clock really becomes narrower
    // than it asks for.
    clock->setGeometry(0, 0, width, 60);
    const QImage image = testkit::grabbed(host);
    // Ink near both ends: the first and the last digit are there.
    EXPECT_TRUE(testkit::drawsIn(image, QRect(0, 0, width / 8, 60), Palette::bg));
    EXPECT_TRUE(testkit::drawsIn(image, QRect(width - width / 8, 0, width / 8, 60), Palette::bg));
}

struct LevelMeterOffscreen : testkit::ViewTest {
    LevelMeter* meter = new LevelMeter(16, {LevelTexts::marks.begin(), LevelTexts::marks.end()});
    testkit::Host host{meter};
};

TEST_F(LevelMeterOffscreen, AtMinus18TheFillEndsOnTheTargetLine) {
    ASSERT_TRUE(host.open({500, 33}));
    meter->setLevel(-18, Palette::green);
    const QImage image = testkit::grabbed(host);
    const int w = meter->width();
    // Level −18 lies at (60 − 18) / 60 = 0.7 of the scale. With a width of 500 the target line is
    // at column 350, the fill is sampled at 348 and the empty track at 353.
    const int target = static_cast<int>(0.7 * w);
    const int y = 8;  // the middle of the bar
    EXPECT_EQ(image.pixelColor(target - 2, y), Palette::green);
    EXPECT_EQ(image.pixelColor(w / 4, y), Palette::green);
    EXPECT_EQ(image.pixelColor(target, y), Palette::text);
    // Past the target the empty track, inside the range outline.
    EXPECT_EQ(image.pixelColor(target + 3, y), Palette::control);
    EXPECT_EQ(image.pixelColor(static_cast<int>(0.95 * w), y), Palette::control);
    // The range's outline stands on the empty track at −6 dBFS.
    EXPECT_NE(image.pixelColor(static_cast<int>(0.9 * w) - 1, y), Palette::control);
    // The scale labels are drawn below the bar, the −60 one kept in from the edge.
    EXPECT_TRUE(testkit::drawsIn(image, QRect(0, 19, 20, 14), Palette::bg));
    EXPECT_TRUE(testkit::drawsIn(image, QRect(w - 14, 19, 14, 14), Palette::bg));
}

TEST_F(LevelMeterOffscreen, SilenceIsEmptyAndAPositiveLevelFillsTheBar) {
    ASSERT_TRUE(host.open({500, 33}));
    meter->setLevel(-60, Palette::grey);
    QImage image = testkit::grabbed(host);
    EXPECT_EQ(image.pixelColor(3, 8), Palette::control);
    // Levels above 0 dB are held at the full bar, so the fill reaches the far end and no further.
    meter->setLevel(3, Palette::red);
    image = testkit::grabbed(host);
    EXPECT_EQ(image.pixelColor(3, 8), Palette::red);
    EXPECT_EQ(image.pixelColor(meter->width() - 4, 8), Palette::red);
}

struct ChoiceBoxOffscreen : testkit::ViewTest {
    ChoiceBox* box = new ChoiceBox;
    testkit::Host host{box};
    const std::vector<ChoiceBox::Entry> entries{
        {QStringLiteral("Not connected"), QStringLiteral("gone")}, {QStringLiteral("Card"), QStringLiteral("card")}};
};

TEST_F(ChoiceBoxOffscreen, TheSameChoicesAgainChangeNothingAndOnlyTheUsersPickIsReported) {
    ASSERT_TRUE(host.open({240, 30}));
    QSignalSpy picked(box, &ChoiceBox::picked);
    // A rebuilt list would show up as inserted rows. The spy counts signals, and the two entries
    // arrive one at a time, hence 2.
    QSignalSpy inserted(box->model(), &QAbstractItemModel::rowsInserted);
    box->setChoices(entries, QStringLiteral("gone"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Not connected"));
    EXPECT_EQ(inserted.count(), 2);
    for (int i = 0; i < 30; ++i) box->setChoices(entries, QStringLiteral("gone"));
    EXPECT_EQ(inserted.count(), 2);
    box->setChoices(entries, QStringLiteral("card"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Card"));
    EXPECT_EQ(picked.count(), 0);
    // QComboBox emits activated for a user's choice, so emitting it stands in for a click. Row 0
    // is reported although "Card" is current, so the value comes from the row in the signal.
    Q_EMIT box->activated(0);
    ASSERT_EQ(picked.count(), 1);
    // The spy wraps each argument in a QVariant and the argument is itself a QVariant, so it has
    // to be unwrapped once.
    EXPECT_EQ(picked.front().front().value<QVariant>(), QVariant(QStringLiteral("gone")));
    // A value without an entry selects none.
    box->setChoices(entries, QVariant());
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->currentValue(), QVariant());
}

}  // namespace
}  // namespace tickwell
