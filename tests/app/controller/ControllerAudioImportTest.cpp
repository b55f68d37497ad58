/*
 * Checks how a Controller turns audio files into waves: where each one starts, which lane it gets,
 * and what the progress, summary and notice say. A test takes a controller from started(), then
 * either puts answers for the file panel into prompts.files or hands paths to enqueueAudioFiles,
 * and waits in idle() for the reads to end. Two files are read at once and may finish in either
 * order, so tests with several imports look waves up by name. Starts are seconds of a day and are
 * held between 0 and 86399.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"
#include "TestWav.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::WavSpec;

// Takes the channel number counted from 1, while the track stores it from 0: channel(7) holds 6.
// With no third value it is the channel's own row; with one it is a send.
FaderTrack channel(std::int64_t n) { return FaderTrack{FaderTrack::channel, n - 1, std::nullopt}; }

class ControllerAudioImport : public testkit::ControllerFixture {
protected:
    static constexpr int rate = 48000;

    // A second of audio at half of full scale, stamped `seconds` into its day when given.
    std::filesystem::path wav(const std::string& name, std::optional<double> seconds = std::nullopt, int channels = 1,
                              sf_count_t frames = rate) {
        const std::filesystem::path file = dir / name;
        // The stamp is written in samples, not seconds: 3600 s at 48000 is 172800000.
        const std::optional<std::uint64_t> reference =
            seconds ? std::optional(static_cast<std::uint64_t>(*seconds * rate)) : std::nullopt;
        testkit::writeWav(file, WavSpec{.rate = rate, .channels = channels, .frames = frames, .timeReference = reference},
                          [](sf_count_t, int c) { return c == 0 ? 0.5f : 0.0f; });
        return file;
    }
    // The status is empty both after the last file and when nothing was queued, so a true result
    // alone does not show that an import took place.
    bool idle(Controller& c) { return testkit::spinUntil([&] { return !c.wavesAndLevels().audioImportStatus(); }); }
    // The reference points into the controller's own list, so it should not be kept across another
    // import. A missing name throws, which fails the test and tells which wave it was.
    static const AudioWave& named(const Controller& c, const std::string& name) {
        const auto& waves = c.levelsState().audioWaves;
        const auto found = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& w) { return w.name == name; });
        if (found == waves.end()) throw std::runtime_error("no wave " + name);
        return *found;
    }
    static bool hasRow(const Controller& c, const FaderTrack& track) {
        const auto& rows = c.automationState().faderSetup.rows;
        return std::find(rows.begin(), rows.end(), track) != rows.end();
    }
};

TEST_F(ControllerAudioImport, WithoutAPlacementTimeAStampedFileStartsAtItsStampAndOthersAtThePlayPosition) {
    Controller& c = started();
    // Each entry answers one panel, so it has to be there before the call that opens the panel.
    prompts.files.push_back({wav("Stamped.wav", 3600)});
    c.wavesAndLevels().addAudioFile(std::nullopt, std::nullopt, 500);
    ASSERT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(prompts.panels[0].title, "Add audio file");
    EXPECT_FALSE(prompts.panels[0].multiple);
    const std::vector<std::string>& extensions = prompts.panels[0].extensions;
    for (const char* expected : {"wav", "aiff", "aif", "flac"}) {
        EXPECT_NE(std::find(extensions.begin(), extensions.end(), expected), extensions.end()) << expected;
    }
    prompts.files.push_back({wav("Stereo.wav", std::nullopt, 2)});
    // Queued without waiting for the first import, so both belong to one run and audioDone reaches
    // 2.
    c.wavesAndLevels().addAudioFile(channel(7), std::nullopt, 500);
    ASSERT_TRUE(idle(c));
    ASSERT_EQ(c.levelsState().audioWaves.size(), 2u);
    EXPECT_EQ(named(c, "Stamped.wav").take.start, 3600);
    EXPECT_EQ(named(c, "Stamped.wav").lane, std::nullopt);
    const AudioWave& stereo = named(c, "Stereo.wav");
    EXPECT_EQ(stereo.take.start, 500);
    EXPECT_EQ(stereo.lane, channel(7));
    // One second of audio gives 50 level values, one for every 960 samples at 48000.
    EXPECT_EQ(stereo.take.count(), 50u);
    EXPECT_TRUE(hasRow(c, channel(7))) << "the lane's channel gets its fader row";
    EXPECT_EQ(c.levelsState().audioDone, 2);
    EXPECT_FALSE(c.levelsState().audioNotice);

    // An empty answer stands for a cancelled panel.
    prompts.files.push_back({});
    c.wavesAndLevels().addAudioFile(std::nullopt, std::nullopt, 0);
    // With nothing queued idle() would return at once; handling the pending events gives a wrong
    // import the chance to show.
    testkit::drainEvents();
    EXPECT_EQ(c.levelsState().audioWaves.size(), 2u) << "a cancelled panel imports nothing";
}

TEST_F(ControllerAudioImport, AtAPlacementTimeStampedFilesKeepTheirDistancesFromTheEarliest) {
    Controller& c = started();
    // The earliest stamp, 3600, is laid on the placement time 100, so 3630 lands on 100 + 30 =
    // 130. A file without a stamp starts at the placement time itself. The play position 9 has no
    // effect here.
    c.wavesAndLevels().enqueueAudioFiles(
        {{wav("a.wav", 3600), std::nullopt}, {wav("b.wav", 3630), std::nullopt}, {wav("c.wav"), std::nullopt}}, 100, 9);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "a.wav").take.start, 100);
    EXPECT_EQ(named(c, "b.wav").take.start, 130);
    EXPECT_EQ(named(c, "c.wav").take.start, 100);
}

// A file stamped before midnight among files stamped after it was placed beyond the day's end,
// where no timeline shows it, and was dropped as not sane at the next start.
TEST_F(ControllerAudioImport, EveryPlacedStartStaysInsideTheDay) {
    Controller& c = started();
    // The earliest stamp is 10 and goes to 100. The other would follow 86380 s later, at 86480,
    // which is past the end of the day and becomes 86399.
    c.wavesAndLevels().enqueueAudioFiles({{wav("late.wav", 86390), std::nullopt}, {wav("early.wav", 10), std::nullopt}}, 100, 0);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "early.wav").take.start, 100) << "stamps are times of their day: 00:00:10 is the earliest";
    EXPECT_EQ(named(c, "late.wav").take.start, 86399);
    // The same limits hold without stamps: a placement time of -20 is raised to 0, and the play
    // position 90000 on the next line, used for want of a placement time, is lowered to 86399.
    c.wavesAndLevels().enqueueAudioFiles({{wav("before.wav"), std::nullopt}}, -20, 0);
    c.wavesAndLevels().enqueueAudioFiles({{wav("after.wav"), std::nullopt}}, std::nullopt, 90000);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "before.wav").take.start, 0);
    EXPECT_EQ(named(c, "after.wav").take.start, 86399);
    // A copy, because the controller that owns the list is dropped below.
    const std::vector<AudioWave> imported = c.levelsState().audioWaves;
    for (const AudioWave& wave : imported) EXPECT_TRUE(wave.isSane()) << wave.name;
    dropController();
    EXPECT_EQ(started().levelsState().audioWaves.size(), imported.size()) << "every wave survives a restart";
}

TEST_F(ControllerAudioImport, SeveralFilesGoToChannelsByNameThenToTheSelectedRows) {
    Controller& c = started();
    prompts.files.push_back({wav("Ambience.wav"), wav("Ch 5 Gtr.wav"), wav("03 Keys.wav")});
    // "Ch 5" and "03" name their channels in the file name. Only "Ambience" is left over, and it
    // takes a row from the selection.
    c.wavesAndLevels().addAudioFiles({channel(10), FaderTrack{FaderTrack::channel, 10, 2}, channel(12)}, std::nullopt, 0);
    EXPECT_EQ(prompts.panels.at(0).title, "Add audio files");
    EXPECT_TRUE(prompts.panels.at(0).multiple);
    // The summary is there before any file has been read, since lanes are chosen from names and
    // selection alone.
    EXPECT_EQ(c.levelsState().audioSummary, "3 files added to channels.");
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "03 Keys.wav").lane, channel(3));
    EXPECT_EQ(named(c, "Ch 5 Gtr.wav").lane, channel(5));
    EXPECT_EQ(named(c, "Ambience.wav").lane, channel(10)) << "the first selected row that is no send";
    for (int n : {3, 5, 10}) EXPECT_TRUE(hasRow(c, channel(n))) << n;

    prompts.files.push_back({wav("Room L.wav"), wav("Room R.wav")});
    // Neither name holds a channel number and no row is selected, so both files stay without a
    // channel.
    c.wavesAndLevels().addAudioFiles({}, std::nullopt, 0);
    EXPECT_EQ(c.levelsState().audioSummary, "2 files: 0 to channels, 2 as rows above (no channel found).");
    ASSERT_TRUE(idle(c));

    c.faderAutomation().setFaderNames({{channel(2), "Bass"}});
    // "Bass DI" holds the name just given to channel 2, while "Crowd" matches neither a number nor
    // a name.
    prompts.files.push_back({wav("Bass DI.wav"), wav("Crowd.wav")});
    c.wavesAndLevels().addAudioFiles({}, std::nullopt, 0);
    EXPECT_EQ(c.levelsState().audioSummary, "2 files: 1 to channels, 1 as rows above (no channel found).");
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "Bass DI.wav").lane, channel(2)) << "by the console's channel name";
}

TEST_F(ControllerAudioImport, OneFileTakesTheOneSelectedRowEvenASendAndNoSummary) {
    Controller& c = started();
    const FaderTrack send{FaderTrack::channel, 3, 1};
    prompts.files.push_back({wav("05 Vox.wav")});
    // With one file and one selected row the row decides, even against the "05" in the file name.
    c.wavesAndLevels().addAudioFiles({send}, std::nullopt, 0);
    prompts.files.push_back({wav("Crowd.wav")});
    // Two selected rows give a single file no clear target, so it gets no lane.
    c.wavesAndLevels().addAudioFiles({channel(1), channel(2)}, std::nullopt, 0);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(named(c, "05 Vox.wav").lane, send);
    EXPECT_EQ(named(c, "Crowd.wav").lane, std::nullopt);
    EXPECT_FALSE(c.levelsState().audioSummary);
}

TEST_F(ControllerAudioImport, AFileThatIsNoAudioBecomesANoticeAndTheNextFileIsStillRead) {
    Controller& c = started();
    const std::filesystem::path text = dir / "notes.txt";
    std::ofstream(text) << "not audio at all";
    c.wavesAndLevels().enqueueAudioFiles({{text, std::nullopt}, {dir / "gone.wav", std::nullopt}, {wav("Kick.wav"), std::nullopt}},
                                         std::nullopt, 0);
    ASSERT_TRUE(idle(c));
    ASSERT_EQ(c.levelsState().audioWaves.size(), 1u);
    EXPECT_EQ(c.levelsState().audioWaves[0].name, "Kick.wav");
    // The two bad files may be read side by side and there is room for one notice only, so either
    // text is right.
    EXPECT_TRUE(c.levelsState().audioNotice == "Could not read notes.txt." || c.levelsState().audioNotice == "Could not read gone.wav.")
        << c.levelsState().audioNotice.value_or("no notice");
    // Files that could not be read count as done too; otherwise the progress would never reach its
    // total.
    EXPECT_EQ(c.levelsState().audioDone, 3);
    EXPECT_EQ(c.levelsState().audioTotal, 3);
}

TEST_F(ControllerAudioImport, ReadsTwoFilesAtOnceAndACancelDropsTheWaitingOnesAndStopsTheRunningOnes) {
    Controller& c = started();
    // Half an hour each at 8 kHz: far more than one buffer, so the reads are still running.
    const sf_count_t halfHour = sf_count_t{8000} * 1800;
    testkit::writeWav(dir / "a.wav", WavSpec{.rate = 8000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = halfHour});
    testkit::writeWav(dir / "b.wav", WavSpec{.rate = 8000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = halfHour});
    c.wavesAndLevels().enqueueAudioFiles({{dir / "b.wav", std::nullopt}, {dir / "a.wav", std::nullopt}, {wav("c.wav"), std::nullopt},
                         {wav("d.wav"), std::nullopt}, {wav("e.wav"), std::nullopt}},
                        std::nullopt, 0);
    // No events have been handled since the enqueue, so this is the state it left behind: two
    // files running and three waiting.
    EXPECT_EQ(c.levelsState().audioRunning.size(), 2u);
    // The count shows 1 while no file is done yet, and the names are sorted although b.wav was
    // queued first.
    EXPECT_EQ(c.wavesAndLevels().audioImportStatus(), "Reading files 1/5: a.wav 0%, b.wav 0%");
    c.wavesAndLevels().cancelAudioImports();
    // The three waiting files leave the total, 5 - 3 = 2. The two running ones stay in it and end
    // as done, with neither a wave nor a notice.
    EXPECT_EQ(c.levelsState().audioTotal, 2);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(c.levelsState().audioDone, 2);
    EXPECT_FALSE(c.levelsState().audioNotice) << *c.levelsState().audioNotice;
    EXPECT_TRUE(c.levelsState().audioWaves.empty());

    c.wavesAndLevels().enqueueAudioFiles({{wav("f.wav"), std::nullopt}}, std::nullopt, 0);
    EXPECT_EQ(c.levelsState().audioTotal, 1) << "the first enqueue after idleness starts counting again";
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(c.levelsState().audioWaves.size(), 1u) << "the cancel does not outlive the idle queue";
}

TEST_F(ControllerAudioImport, ShiftingKeepsTheDistancesAndEveryStartInsideTheDay) {
    Controller& c = started();
    // Builds finished waves directly, so this test needs no files and no waiting.
    const auto made = [](const std::string& name, double start) {
        return AudioWave{UUID::random(), name, LevelTake{UUID::random(), start, 50, {AudioWave::track}, {LevelBytes({1, 2, 3})}}};
    };
    c.wavesAndLevels().setAudioWaves({made("a", 10), made("b", 70)});
    // The argument is the new start of the earliest wave: 10 becomes 0, and 70 moves by the same
    // amount to 60.
    c.wavesAndLevels().shiftAudioWaves(0);
    EXPECT_EQ(c.levelsState().audioWaves[0].take.start, 0);
    EXPECT_EQ(c.levelsState().audioWaves[1].take.start, 60);
    // The first wave goes to 86369. The second would follow 60 s later at 86429 and is held at
    // 86399, so here the distance gives way to the end of the day.
    c.wavesAndLevels().shiftAudioWaves(86399 - 30);
    EXPECT_EQ(c.levelsState().audioWaves[0].take.start, 86369);
    EXPECT_EQ(c.levelsState().audioWaves[1].take.start, 86399);

    const UUID id = c.levelsState().audioWaves[0].id;
    // NaN has a case of its own because it fails every comparison and would pass through a plain
    // clamp unchanged; it has to be stored as 0.
    for (const auto& [seconds, stored] : std::vector<std::pair<double, double>>{{-5, 0}, {90000, 86399}, {std::nan(""), 0}, {12.5, 12.5}}) {
        c.wavesAndLevels().setAudioWaveStart(id, seconds);
        EXPECT_EQ(c.levelsState().audioWaves[0].take.start, stored) << seconds;
    }
    // Giving a wave a lane by hand adds the channel's fader row, just as an import does.
    c.wavesAndLevels().setAudioWaveLane(id, channel(4));
    EXPECT_EQ(c.levelsState().audioWaves[0].lane, channel(4));
    EXPECT_TRUE(hasRow(c, channel(4)));
    // Comparing the whole list shows that an unknown id changes no wave and adds none.
    const std::vector<AudioWave> before = c.levelsState().audioWaves;
    c.wavesAndLevels().setAudioWaveLane(UUID::random(), channel(9));
    c.wavesAndLevels().setAudioWaveStart(UUID::random(), 5);
    EXPECT_EQ(c.levelsState().audioWaves, before);
}

}  // namespace
}  // namespace tickwell
