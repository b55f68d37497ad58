/*
 * Runs URL lists through LaneDrop and checks what reaches the controller. A dragged waveform row
 * is known by the id in its URL and is moved at once, while a local sound file goes through an
 * import that finishes later, so those tests wait on imported() before they read the waves. The
 * window and cursor come from a plain TimelineViewState, which lets a test choose the start time
 * without building a view.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include "NamesTesting.hpp"
#include "QtEvents.hpp"
#include "TestWav.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/WaveRowEdits.hpp"
#include "views/timeline/names/LaneDrop.hpp"

namespace tickwell {
namespace {

using testkit::strips::channel;
using testkit::strips::send;

struct LaneDropTest : testkit::NamesFixture {
    TimelineViewState state;

    // One second of flat level: 10 columns at a rate of 10, starting at 3600. The lane is left
    // unset, so a test can tell a moved wave from an untouched one.
    AudioWave wave(const std::string& name) {
        AudioWave w;
        w.id = UUID::random();
        w.name = name;
        w.take.start = 3600;
        w.take.rate = 10;
        w.take.tracks = {AudioWave::track};
        w.take.data = {LevelBytes(std::vector<std::uint8_t>(10, 100))};
        return w;
    }
    // Writes one second of a square wave (48000 frames at 48000) into the fixture's folder, as a
    // real file for the import to read.
    std::filesystem::path wav(const std::string& name) {
        const std::filesystem::path path = dir / name;
        testkit::writeWav(path, {.rate = 48000, .frames = 48000}, [](sf_count_t frame, int) {
            return frame % 100 < 50 ? 0.5f : -0.5f;
        });
        return path;
    }
    // What a waveform row's drag carries.
    static QUrl dragged(const UUID& id) { return QUrl(WaveRowEdits::dragURL(id)); }
    QUrl file(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }
    // Waits until no import status is left. The result must be asserted, since the waves read
    // afterwards depend on it.
    bool imported() { return testkit::spinUntil([&] { return !c().wavesAndLevels().audioImportStatus(); }); }
};

TEST_F(LaneDropTest, WaveformRowsCarryTheirIdAndMoveOntoTheFullLaneEachWithAnUndoStep) {
    const AudioWave a = wave("a.wav");
    const AudioWave b = wave("b.wav");
    c().wavesAndLevels().setAudioWaves({a, b});
    QMimeData data;
    data.setUrls({dragged(a.id), dragged(b.id)});
    EXPECT_TRUE(LaneDrop::accepts(data));

    // Both ids travel in one drop, yet each wave takes its own snapshot, hence two undo steps
    // below.
    EXPECT_TRUE(LaneDrop::dropOnLane(model(), state.window, state.cursor, data.urls(), send(2, 1)));
    ASSERT_EQ(c().levelsState().audioWaves.size(), 2u);
    EXPECT_EQ(c().levelsState().audioWaves[0].lane, send(2, 1));
    EXPECT_EQ(c().levelsState().audioWaves[1].lane, send(2, 1));
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 2u);
}

TEST_F(LaneDropTest, UrlsThatAreNeitherAreIgnoredButTheDropIsTaken) {
    const AudioWave a = wave("a.wav");
    c().wavesAndLevels().setAudioWaves({a});
    // True means the drop was taken, even though no URL here could be used. Only the empty list
    // further down gives false.
    EXPECT_TRUE(LaneDrop::dropOnLane(model(), state.window, state.cursor,
                                     {QUrl("tbtickwell-wave://not-an-id"), QUrl("https://example.com/a.wav"),
                                      QUrl("TBTICKWELL-WAVE:x")},
                                     channel(0)));
    EXPECT_EQ(c().levelsState().audioWaves[0].lane, std::nullopt);
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 0u);
    EXPECT_FALSE(c().wavesAndLevels().audioImportStatus());
    EXPECT_FALSE(LaneDrop::dropOnLane(model(), state.window, state.cursor, {}, channel(0)));

    EXPECT_TRUE(LaneDrop::dropOnLane(model(), state.window, state.cursor, {dragged(UUID::random())}, channel(0)));
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 1u) << "an unknown id still takes its snapshot";
}

TEST_F(LaneDropTest, ADroppedWavFileIsImportedOntoTheLaneAtTheEditCursor) {
    state.cursor.editCursor = 4000;
    EXPECT_TRUE(LaneDrop::dropOnLane(model(), state.window, state.cursor, {file(wav("Kick.wav"))}, channel(5)));
    ASSERT_TRUE(imported());
    ASSERT_EQ(c().levelsState().audioWaves.size(), 1u);
    const AudioWave& kick = c().levelsState().audioWaves[0];
    EXPECT_EQ(kick.name, "Kick.wav");
    EXPECT_EQ(kick.lane, channel(5));
    // The start is the edit cursor's 4000, not a time from the file.
    EXPECT_DOUBLE_EQ(kick.take.start, 4000);
    EXPECT_EQ(c().timelineState().timelineUndo.size(), 0u) << "an import takes no undo step";
    const auto& rows = automation().faderSetup.rows;
    EXPECT_NE(std::find(rows.begin(), rows.end(), channel(5)), rows.end()) << "the lane keeps its row";
}

TEST_F(LaneDropTest, WithoutAnEditCursorAFileStartsAtThePlayPositionElseTheWindowStart) {
    // No edit cursor or play position is set here, so the start falls through to the window's
    // 5000.
    state.window.viewStart = 5000;
    const AudioWave a = wave("a.wav");
    c().wavesAndLevels().setAudioWaves({a});
    EXPECT_TRUE(LaneDrop::dropOnLane(model(), state.window, state.cursor,
                                     {dragged(a.id), file(wav("Snare.wav")), file(wav("Hat.wav"))}, channel(1)));
    // Checked before waiting, because moving a wave does not depend on the imports.
    EXPECT_EQ(c().levelsState().audioWaves[0].lane, channel(1)) << "the wave moves first";
    ASSERT_TRUE(imported());
    const std::vector<AudioWave>& waves = c().levelsState().audioWaves;
    ASSERT_EQ(waves.size(), 3u);
    // Index 0 is the wave that was there already. The loop asks the same of both imports, so their
    // order does not matter.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(waves[i].lane, channel(1));
        EXPECT_DOUBLE_EQ(waves[i].take.start, 5000) << waves[i].name;
    }
}

}  // namespace
}  // namespace tickwell
