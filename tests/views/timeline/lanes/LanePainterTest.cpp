/*
 * Paints one lane into an image and compares single pixels with palette colours, blended by `over`
 * where a translucent layer covers them. A test fills the fixture's lists, `canvas()` copies them
 * into a `LanesCanvas`, and `painted` runs `paintLane` on it. The lists therefore have to be
 * filled before `canvas()` is called, and a later edit needs a new canvas. One image pixel is one
 * point, so x is seconds times 10.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <vector>

#include "TestApplication.hpp"
#include "faders/AutoRange.hpp"
#include "faders/FaderSetup.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/lanes/LanePainter.hpp"
#include "views/timeline/lanes/LanesCanvas.hpp"

namespace tickwell {
namespace {

// A lane 400 pt wide over 40 s (10 pt a second), 64 pt tall with a 24-pt mute strip: its fader
// travel runs from y 7 (position 1) to y 33 (position 0), the strip from y 40 to 63.
const FaderTrack ch1{0, 0, std::nullopt};

class LanePainterTest : public ::testing::Test {
protected:
    // Each call makes new copies of the lists, so a canvas keeps its content when the fixture is
    // edited afterwards. The numbers match the 400 by 64 image of `painted`; changing one side
    // alone would shift the sampled pixels off what they test.
    LanesCanvas canvas() const {
        LanesCanvas c;
        c.lay = {ch1, 0, 64, 24};
        c.viewStart = 0;
        c.span = 40;
        c.width = 400;
        c.f = 25;
        c.pts = std::make_shared<const std::vector<FaderPoint>>(points);
        c.mutes = std::make_shared<const std::vector<MuteCue>>(mutes);
        c.setup = std::make_shared<const FaderSetup>(setup);
        c.dotsSel = std::make_shared<const std::unordered_set<UUID>>(selected);
        c.shapes = std::make_shared<const std::vector<LevelTake>>(shapes);
        return c;
    }
    QImage painted(const LanesCanvas& c) const {
        QImage image(400, 64, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, and the blended colours expected below assume
        // this background under the lane.
        image.fill(Palette::bg);
        QPainter painter(&image);
        paintLane(painter, QSizeF(400, 64), c);
        return image;
    }
    static Timecode at(int seconds) { return Timecode{0, 0, seconds, 0}; }
    // Adds the point to the lane and returns a copy, whose id a test can put into `selected`.
    FaderPoint point(int seconds, double level) {
        FaderPoint p(UUID::random(), at(seconds), ch1, level);
        points.push_back(p);
        return p;
    }
    // 400 equal bytes at a rate of 10 last 40 s, the full view, so the x of a sampled column
    // doesn't matter to its level.
    static LevelTake take(std::uint8_t byte) {
        LevelTake t;
        t.id = UUID::random();
        t.start = 0;
        t.rate = 10;
        t.tracks = {ch1};
        t.data = {LevelBytes(std::vector<std::uint8_t>(400, byte))};
        return t;
    }

    // Drawing text needs a living QGuiApplication. Declared first, it is built before the other
    // members and destroyed after them.
    testkit::TestApplication<QGuiApplication> app;
    std::vector<FaderPoint> points;
    std::vector<MuteCue> mutes;
    FaderSetup setup;
    std::unordered_set<UUID> selected;
    std::vector<LevelTake> shapes;
};

// Channels within `tolerance` of `expected`.
::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 3) {
    // Alpha is not compared. Under EXPECT_FALSE a larger tolerance is the stricter check: with 20,
    // at least one channel must differ by more than 20.
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

QColor over(const QColor& top, double alpha, const QColor& below) {
    auto mix = [&](int a, int b) { return static_cast<int>(a * alpha + b * (1 - alpha) + 0.5); };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

TEST_F(LanePainterTest, DrawsTheLineAndDotsSolidInsideAPlayingArea) {
    point(10, 0);  // 0 dB: position 0.8, y 12.2
    point(30, 0);
    setup.autoRanges = {AutoRange(ch1, at(5), at(35), false)};
    const QImage image = painted(canvas());
    EXPECT_TRUE(near(image.pixelColor(100, 12), Palette::green));  // the first dot
    EXPECT_TRUE(near(image.pixelColor(200, 12), Palette::green));  // the solid line between them
    // 13 pt below the line, so a green fill of the whole area would fail here.
    EXPECT_FALSE(near(image.pixelColor(200, 25), Palette::green));
}

TEST_F(LanePainterTest, DimsTheLineOfALaneThatDoesNotRead) {
    point(10, 0);
    point(30, 0);
    setup.autoRanges = {AutoRange(ch1, at(5), at(35), false)};
    // The points and the area are those of the solid case, so the dimming can come only from this
    // entry.
    setup.noRead = {ch1};
    const QImage image = painted(canvas());
    EXPECT_FALSE(near(image.pixelColor(200, 12), Palette::green, 20));
    EXPECT_FALSE(near(image.pixelColor(100, 12), Palette::green, 20));
}

TEST_F(LanePainterTest, SelectedPointsAreLargeRedDots) {
    selected = {point(10, 0).id, point(30, 0).id};
    const QImage image = painted(canvas());
    // Sampling 4 pt beside the centre tests the size of the dot as well as its colour.
    EXPECT_TRUE(near(image.pixelColor(104, 12), Palette::red));  // within 5.5 pt of the centre
    EXPECT_TRUE(near(image.pixelColor(304, 12), Palette::red));
}

TEST_F(LanePainterTest, MutedSpansAreRedInsideAMuteAreaAndDimmedOutsideOne) {
    // Muted from 10 to 20 s, x 100 to 200, while the area reaches 25 s, x 250. The samples at x
    // 150, 220 and 300 thus fall in the muted span, in the rest of the area and beyond it.
    mutes = {MuteCue{UUID::random(), at(10), ch1, true}, MuteCue{UUID::random(), at(20), ch1, false}};
    setup.autoRanges = {AutoRange(ch1, at(0), at(25), true)};
    const QImage image = painted(canvas());
    EXPECT_TRUE(near(image.pixelColor(150, 51), Palette::red));
    EXPECT_TRUE(near(image.pixelColor(220, 51), Palette::bg));  // the area, not muted
    EXPECT_TRUE(near(image.pixelColor(300, 51), over(Palette::control, 0.6, Palette::control)));  // no area

    // Without an area the same muted span stays visible, but under a 60 % layer of the control
    // colour.
    setup.autoRanges.clear();
    const QImage outside = painted(canvas());
    EXPECT_TRUE(near(outside.pixelColor(150, 51), over(Palette::control, 0.6, Palette::red)));
}

TEST_F(LanePainterTest, AMuteWithoutEndReachesTheRightEdge) {
    mutes = {MuteCue{UUID::random(), at(30), ch1, true}};
    // The area ends at 59 s, past the 40 s view, so its own end can't be mistaken for the end of
    // the mute.
    setup.autoRanges = {AutoRange(ch1, at(0), at(59), true)};
    const QImage image = painted(canvas());
    EXPECT_TRUE(near(image.pixelColor(399, 51), Palette::red));
    EXPECT_TRUE(near(image.pixelColor(290, 51), Palette::bg));
}

TEST_F(LanePainterTest, LevelColumnsScaleWithTheLevelByte) {
    // Outside every automation area the fader region is lightened over the columns.
    const QColor empty = over(Palette::text, 0.07, Palette::bg);
    // The order of the layers matters: the column goes on the background at 0.28 first, then the
    // lightening at 0.07 covers both.
    const QColor blue = over(Palette::text, 0.07, over(QColor(0x5A, 0xA9, 0xF0), 0.28, Palette::bg));
    shapes = {take(255)};  // +6 dB: the whole fader travel, y 7 to 33
    const QImage loud = painted(canvas());
    EXPECT_TRUE(near(loud.pixelColor(101, 8), blue));
    EXPECT_TRUE(near(loud.pixelColor(101, 32), blue));
    EXPECT_TRUE(near(loud.pixelColor(101, 5), empty));

    shapes = {take(1)};  // -60 dB: a bar 1 pt high around y 20
    const QImage quiet = painted(canvas());
    // The thin bar is faint, so a tolerance of 1 is needed to tell it from the empty lane; y 22 is
    // already clear of it.
    EXPECT_FALSE(near(quiet.pixelColor(101, 20), empty, 1));
    EXPECT_TRUE(near(quiet.pixelColor(101, 22), empty, 1));
}

TEST_F(LanePainterTest, TheConsoleLabelFollowsTheCanvasLanguage) {
    LanesCanvas english = canvas();
    english.console = -10.5;
    LanesCanvas estonian = english;
    estonian.estonian = true;
    // Painting the same canvas twice must give the same image, or the difference below would prove
    // nothing about the language.
    EXPECT_EQ(painted(english), painted(english));
    EXPECT_NE(painted(english), painted(estonian));
}

TEST_F(LanePainterTest, ALaneWithoutDataDrawsOnlyItsLinesAndStrip) {
    const QImage image = painted(canvas());
    EXPECT_TRUE(near(image.pixelColor(200, 25), over(Palette::text, 0.07, Palette::bg)));
    EXPECT_TRUE(near(image.pixelColor(200, 63), Palette::line));  // the bottom line
}

}  // namespace
}  // namespace tickwell
