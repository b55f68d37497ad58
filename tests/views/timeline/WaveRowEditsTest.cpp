/*
 * Checks the conversions behind editing a waveform row: start seconds to text and back, drag
 * distances to a new start or height, and a wave id to a drag URL and back. The tests share no
 * state. They dwell on the limits, where a value is clamped or refused.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "views/timeline/WaveRowEdits.hpp"

namespace tickwell {
namespace {

TEST(WaveRowEdits, TheStartTextIsWholeFramesWithoutDropFrame) {
    // The fraction becomes frames: 0.52 s at 25 fps is frame 13.
    EXPECT_EQ(WaveRowEdits::startText(3602.52, 25), QStringLiteral("01:00:02:13"));
    EXPECT_EQ(WaveRowEdits::startText(-4, 25), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(WaveRowEdits::startText(10.02, 25), QStringLiteral("00:00:10:01"));  // half a frame rounds up
    EXPECT_EQ(WaveRowEdits::startText(59.99, 30), QStringLiteral("00:01:00:00"));
}

TEST(WaveRowEdits, ATypedStartIsSecondsAtTheTimelineRateOrNothing) {
    EXPECT_EQ(WaveRowEdits::parseStart(QStringLiteral("01:00:00:00"), 25), 3600.0);
    // Frame 27 is accepted though 25 fps counts 0 to 24; it adds 1.08 s.
    EXPECT_EQ(WaveRowEdits::parseStart(QStringLiteral("00:00:10:27"), 25), 10 + 27.0 / 25);
    EXPECT_EQ(WaveRowEdits::parseStart(QStringLiteral("24:00:00:00"), 25), std::nullopt);
    EXPECT_EQ(WaveRowEdits::parseStart(QStringLiteral("abc"), 25), std::nullopt);
}

TEST(WaveRowEdits, DragsMoveTheStartAndResizeTheRowsWithinTheirLimits) {
    EXPECT_DOUBLE_EQ(WaveRowEdits::movedStart(100, 300, 30, 600), 115);
    // −301 of 600 points across 30 s is −15.05 s; the result is not rounded to a frame.
    EXPECT_DOUBLE_EQ(WaveRowEdits::movedStart(100, -301, 30, 600), 84.95);
    EXPECT_EQ(WaveRowEdits::rowHeight(56, -100), 30);
    EXPECT_EQ(WaveRowEdits::rowHeight(56, 300), 240);
    EXPECT_EQ(WaveRowEdits::rowHeight(56, 10), 66);
}

TEST(WaveRowEdits, TheDragURLCarriesOnlyTheUpperCaseIdAndReadsBack) {
    const UUID id = UUID::random();
    const QString url = WaveRowEdits::dragURL(id);
    EXPECT_EQ(url, QStringLiteral("tbtickwell-wave://") + QString::fromStdString(id.text()));
    EXPECT_EQ(url.size(), 18 + 36);
    EXPECT_EQ(url.mid(18), url.mid(18).toUpper());
    // QUrl lower-cases the host, so reading back must accept either case.
    EXPECT_EQ(WaveRowEdits::waveId(QUrl(url)), id);
    EXPECT_EQ(WaveRowEdits::waveId(QUrl(QStringLiteral("file:///tmp/a.wav"))), std::nullopt);
    EXPECT_EQ(WaveRowEdits::waveId(QUrl(QStringLiteral("tbtickwell-wave://not-an-id"))), std::nullopt);
    EXPECT_EQ(WaveRowEdits::waveId(QUrl(QStringLiteral("https://") + QString::fromStdString(id.text()))), std::nullopt);
}

}  // namespace
}  // namespace tickwell
