#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "ViewTesting.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/WaveformDrawing.hpp"
#include "waves/AudioWave.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {
namespace {

AudioWave wave(double start, std::vector<std::uint8_t> bytes) {
    AudioWave w;
    w.id = UUID::random();
    w.name = "a.wav";
    w.take = LevelTake{UUID::random(), start, AudioWave::rate, {AudioWave::track}, {LevelBytes(std::move(bytes))}};
    return w;
}

TEST(WaveformDrawing, OneColumnPerTwoPointsAndOneMore) {
    EXPECT_EQ(WaveformDrawing::columnCount(600), 301);
    EXPECT_EQ(WaveformDrawing::columnCount(601), 301);
    EXPECT_EQ(WaveformDrawing::columnCount(0), 1);
}

TEST(WaveformDrawing, BarsRunFromTwoPointsUpToTheRowLessItsMargins) {
    struct Case {
        std::uint8_t byte;
        double height;
        double gain;
        double half;
    };
    const double quiet = std::pow(10.0, (127 - 1) / 254.0 * 66 / 20 - 3);  // byte 127's amplitude
    const Case cases[] = {
        {0, 56, 1, 0},                  // nothing
        {1, 56, 1, 1},                  // -60 dB: 25 × 0.001 is under a point
        {255, 56, 1, 25},               // +6 dB fills the row less 3 points each side
        {127, 56, 1, 25 * quiet},
        {127, 56, 2, 50 * quiet},       // the gain doubles the bar
        {200, 56, 8, 25},               // up to the cap
        {255, 5, 1, 1},                 // a row lower than 6 points: 2-point bars
        {1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(WaveformDrawing::barHalfHeight(c.byte, c.height, c.gain), c.half, 1e-9)
            << int(c.byte) << " in " << c.height << " at " << c.gain;
    }
}

TEST(WaveformDrawing, BarsAreMirroredTwoPointColumnsWithNoneForSilence) {
    const std::uint8_t bytes[] = {255, 0, 1};
    EXPECT_EQ(WaveformDrawing::bars(bytes, 56, 1), (std::vector<QRectF>{{0, 3, 2, 50}, {4, 27, 2, 2}}));
}

struct WaveformPainting : testkit::ViewTest {
    static QImage painted(const AudioWave& w, const WaveformDrawing::Window& window, QSize size, double gain = 1) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Palette::panel);
        QPainter painter(&image);
        PeakPyramid pyramid;
        WaveformDrawing::paint(painter, size, w, window, gain, pyramid);
        return image;
    }
};

TEST_F(WaveformPainting, AFileEndingInsideTheWindowDrawsNothingAfterItsEnd) {
    // 10 s of full level from 5 s; the window shows 0...20 s over 200 points.
    const AudioWave w = wave(5, std::vector<std::uint8_t>(500, 255));
    const QImage image = painted(w, {0, 20, 200}, {200, 56});
    EXPECT_FALSE(testkit::drawsIn(image, QRect(0, 3, 49, 50), Palette::panel));   // before its start
    EXPECT_TRUE(testkit::drawsIn(image, QRect(51, 3, 98, 50), Palette::panel));   // the file
    EXPECT_FALSE(testkit::drawsIn(image, QRect(152, 0, 48, 56), Palette::panel)); // after its end
    EXPECT_FALSE(testkit::drawsIn(image, QRect(60, 0, 80, 2), Palette::panel));   // the margin
    // The start and end marks run the whole height.
    EXPECT_TRUE(testkit::drawsIn(image, QRect(50, 0, 1, 2), Palette::panel));
    EXPECT_TRUE(testkit::drawsIn(image, QRect(150, 0, 1, 2), Palette::panel));
}

TEST_F(WaveformPainting, AFileStartingBeforeTheWindowDrawsFromTheLeftEdge) {
    const AudioWave w = wave(0, std::vector<std::uint8_t>(50 * 60, 200));
    const QImage image = painted(w, {10, 20, 200}, {200, 56});
    EXPECT_TRUE(testkit::drawsIn(image, QRect(0, 20, 2, 16), Palette::panel));
    testkit::drainEvents();
    image.save(QStringLiteral(TICKWELL_PICTURE_DIR "/waveform-row.png"));
}

}  // namespace
}  // namespace tickwell
