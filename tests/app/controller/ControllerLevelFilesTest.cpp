/*
 * Checks how the lists of level takes, input takes and audio waves travel between the Controller
 * and their JSON files in the data folder. A test sets lists and waits for the delayed saves, or
 * writes files first and looks at what a start makes of them. Expected contents come from the same
 * encoder the files are written with, so whole files are compared as text. The tests also cover
 * damaged files, saving at quit and demonstration mode, which leaves stored files alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ControllerFixture.hpp"
#include "FileInode.hpp"
#include "QtEvents.hpp"
#include "ScopedEnv.hpp"
#include "TestWav.hpp"
#include "waves/WaveFiles.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::ScopedEnv;

// Track indexes count from 0, so channel 3 has index 2.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch3{FaderTrack::channel, 2};

LevelTake take(double start, std::vector<FaderTrack> tracks, std::uint8_t level = 200, double rate = 25) {
    LevelTake made{UUID::random(), start, rate, std::move(tracks), {}};
    // Counts made.tracks, since the parameter has been moved from by now.
    for (std::size_t k = 0; k < made.tracks.size(); ++k) made.data.emplace_back(std::vector<std::uint8_t>(30, level));
    return made;
}

// A wave's take has the single track AudioWave::track at AudioWave::rate. Without a lane the wave
// belongs to no channel row.
AudioWave wave(const std::string& name, double start, std::optional<FaderTrack> lane = std::nullopt) {
    return AudioWave{UUID::random(), name, take(start, {AudioWave::track}, 120, AudioWave::rate), lane};
}

class ControllerLevelFiles : public testkit::ControllerFixture {
protected:
    std::filesystem::path file(const std::string& name) const { return dir / "data" / name; }
    // A file that does not exist reads as empty text, so callers may ask before the first save has
    // happened.
    std::string text(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }
    void write(const std::string& name, const std::string& contents) {
        // The folder does not exist before something is stored, and opening a file for writing
        // does not create it.
        std::filesystem::create_directories(dir / "data");
        // The temporary stream closes at the end of the statement, so the contents are on file
        // before a Controller starts.
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    // Waits for the debounced saves to have handed over and been written.
    bool written(const std::string& name, const std::string& contents) {
        // Demands the complete text, so an older or half-written file just keeps the wait going
        // until the time runs out.
        return testkit::spinUntil([&] { return text(name) == contents; }, 5s);
    }
};

TEST_F(ControllerLevelFiles, EveryListIsWrittenToItsFileAndReadBackAtTheNextStart) {
    Controller& c = started();
    const std::vector<LevelTake> levels{take(100, {ch1, ch3})};
    const std::vector<LevelTake> inputs{take(200, {ch3}), take(260, {ch1})};
    const std::vector<AudioWave> waves{wave("05 Vox.wav", 3600, ch3), wave("Ambience.wav", 10)};
    c.wavesAndLevels().setLevelTakes(levels);
    c.wavesAndLevels().setInputTakes(inputs);
    c.wavesAndLevels().setAudioWaves(waves);
    ASSERT_TRUE(written("waves.json", WaveFiles::encode(waves)));
    // Holds because the waves are saved with a shorter delay: their file is complete while the
    // level takes are still waiting.
    EXPECT_FALSE(std::filesystem::exists(file("levels.json"))) << "level takes are written a second after the change";
    ASSERT_TRUE(written("levels.json", WaveFiles::encode(levels)));
    ASSERT_TRUE(written("inputs.json", WaveFiles::encode(inputs)));

    // The first Controller must be gone before the next starts, so that the lists below can come
    // from the files alone.
    dropController();
    Controller& again = started();
    EXPECT_EQ(again.levelsState().levelTakes, levels);
    EXPECT_EQ(again.levelsState().inputTakes, inputs);
    EXPECT_EQ(again.levelsState().audioWaves, waves);
}

TEST_F(ControllerLevelFiles, RemovingTheLastWaveDeletesItsFile) {
    Controller& c = started();
    c.wavesAndLevels().setAudioWaves({wave("Kick.wav", 5)});
    // Waits for the file to appear first, or its absence below would prove nothing.
    ASSERT_TRUE(testkit::spinUntil([&] { return std::filesystem::exists(file("waves.json")); }, 5s));
    c.wavesAndLevels().setAudioWaves({});
    ASSERT_TRUE(testkit::spinUntil([&] { return !std::filesystem::exists(file("waves.json")); }, 5s));
    dropController();
    EXPECT_TRUE(started().levelsState().audioWaves.empty());
}

TEST_F(ControllerLevelFiles, DropsInsaneRecordsAndWritesTheRestBackASecondAfterStart) {
    LevelTake noRate = take(50, {ch1});
    // A rate of 0 still decodes, so this record is dropped on its own and its neighbour stays,
    // unlike a record with a field missing.
    noRate.rate = 0;
    const LevelTake sane = take(80, {ch3});
    write("levels.json", WaveFiles::encode(std::vector{noRate, sane}));
    Controller& c = started();
    EXPECT_EQ(c.levelsState().levelTakes, std::vector{sane});
    // Straight after the start the file still holds both records, since the cleaned list goes
    // through the delayed save.
    EXPECT_NE(text("levels.json"), WaveFiles::encode(std::vector{sane})) << "written back at once";
    EXPECT_TRUE(written("levels.json", WaveFiles::encode(std::vector{sane})));
}

// One damaged record used to load as an empty list that the next save wrote over: every
// recorded take was lost. The damaged file is kept aside instead, and no save touches it.
TEST_F(ControllerLevelFiles, AFileThatDoesNotDecodeLoadsEmptyAndIsKeptAsideBeforeAnySave) {
    nlohmann::json damaged = nlohmann::json::parse(WaveFiles::encode(std::vector{take(10, {ch1}), take(40, {ch3})}));
    // The first record stays sound, which shows that one undecodable record sets the whole file
    // aside.
    damaged[1].erase("data");
    write("levels.json", damaged.dump());
    nlohmann::json waveWithoutTake = nlohmann::json::parse(WaveFiles::encode(std::vector{wave("Kick.wav", 1)}));
    waveWithoutTake[0].erase("take");
    write("waves.json", waveWithoutTake.dump());
    write("inputs.json", "not json");

    Controller& c = started();
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
    EXPECT_TRUE(c.levelsState().audioWaves.empty());
    EXPECT_TRUE(c.levelsState().inputTakes.empty());
    for (const std::string name : {"levels.json", "waves.json", "inputs.json"}) {
        EXPECT_FALSE(std::filesystem::exists(file(name))) << name;
        EXPECT_TRUE(std::filesystem::exists(file(name + ".unreadable"))) << name;
    }
    // The text must be unchanged to the byte, so that the takes in it can still be recovered by
    // hand.
    EXPECT_EQ(text("levels.json.unreadable"), damaged.dump());
    EXPECT_EQ(text("inputs.json.unreadable"), "not json");

    const std::vector<LevelTake> recorded{take(300, {ch1})};
    c.wavesAndLevels().setLevelTakes(recorded);
    ASSERT_TRUE(written("levels.json", WaveFiles::encode(recorded)));
    EXPECT_EQ(text("levels.json.unreadable"), damaged.dump());
}

TEST_F(ControllerLevelFiles, AMissingOrEmptyFolderLoadsEmptyListsAndKeepsNothingAside) {
    Controller& c = started();
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
    // Runs whatever the start has queued, so that a late write would be seen.
    testkit::drainEvents();
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing to write, nothing made";
}

TEST_F(ControllerLevelFiles, TheNewestListOfABurstIsWhatTheFileHolds) {
    Controller& c = started();
    std::vector<AudioWave> waves;
    for (int i = 0; i < 40; ++i) {
        waves.push_back(wave("File " + std::to_string(i) + ".wav", i));
        c.wavesAndLevels().setAudioWaves(waves);
    }
    // Each list replaces the one before it, so just the take starting at 19 may remain in the
    // file.
    for (int i = 0; i < 20; ++i) c.wavesAndLevels().setLevelTakes({take(i, {ch1})});
    ASSERT_TRUE(written("waves.json", WaveFiles::encode(waves)));
    ASSERT_TRUE(written("levels.json", WaveFiles::encode(c.levelsState().levelTakes)));
    // Looks again after the Controller is gone: no older list from the burst may have landed on
    // top of the newest.
    dropController();
    EXPECT_EQ(text("waves.json"), WaveFiles::encode(waves));
}

TEST_F(ControllerLevelFiles, QuitWritesBothTakeFilesBeforeItReturns) {
    Controller& c = started();
    const std::vector<LevelTake> levels{take(100, {ch1})};
    const std::vector<LevelTake> inputs{take(200, {ch3})};
    c.wavesAndLevels().setLevelTakes(levels);
    c.wavesAndLevels().setInputTakes(inputs);
    c.wavesAndLevels().saveTakesAtQuit();
    // Read without waiting, because the quit must have written both files by the time it returns.
    EXPECT_EQ(text("levels.json"), WaveFiles::encode(levels));
    EXPECT_EQ(text("inputs.json"), WaveFiles::encode(inputs));
    // The delayed saves still waiting were made needless: nothing writes the files after the quit.
    const ino_t levelsWritten = testkit::inodeOf(file("levels.json"));
    const ino_t inputsWritten = testkit::inodeOf(file("inputs.json"));
    // The condition is never met, so this runs events for the full 1.5 seconds, longer than the
    // one-second delay of a save.
    testkit::spinUntil([] { return false; }, 1500ms);
    EXPECT_EQ(testkit::inodeOf(file("levels.json")), levelsWritten);
    EXPECT_EQ(testkit::inodeOf(file("inputs.json")), inputsWritten);
}

TEST_F(ControllerLevelFiles, DemonstrationModeNeitherReadsNorWritesTheFiles) {
    const std::string stored = WaveFiles::encode(std::vector{take(100, {ch1})});
    write("levels.json", stored);
    write("inputs.json", stored);
    // A TB_WAV set in the environment of the test run would bring a wave of its own into the
    // demonstration.
    ScopedEnv wav("TB_WAV", std::nullopt);
    Controller& c = started(true);
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
    EXPECT_TRUE(c.levelsState().inputTakes.empty());
    c.wavesAndLevels().setAudioWaves({wave("Kick.wav", 1)});
    c.wavesAndLevels().setLevelTakes({take(5, {ch3})});
    // Even the save at quit must leave the files alone here, and the wait after it gives delayed
    // saves their chance to show up.
    c.wavesAndLevels().saveTakesAtQuit();
    testkit::spinUntil([] { return false; }, 1500ms);
    dropController();
    EXPECT_EQ(text("levels.json"), stored);
    EXPECT_EQ(text("inputs.json"), stored);
    EXPECT_FALSE(std::filesystem::exists(file("waves.json")));
}

TEST_F(ControllerLevelFiles, TheDemonstrationWaveTakesItsChannelRowFromTBWAVCH) {
    const std::filesystem::path audio = dir / "demo.wav";
    testkit::writeWav(audio, {.rate = 48000, .channels = 1, .frames = 48000}, [](sf_count_t, int) { return 0.5f; });
    ScopedEnv wav("TB_WAV", audio.string());
    const struct {
        std::optional<std::string> channel;
        std::optional<FaderTrack> lane;
    } rows[] = {{"3", ch3}, {"x", std::nullopt}, {"0", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& row : rows) {
        // Set before the Controller starts, as the demonstration wave is loaded at start-up, and
        // put back at the end of each round.
        ScopedEnv channel("TB_WAV_CH", row.channel);
        Controller& c = started(true);
        ASSERT_EQ(c.levelsState().audioWaves.size(), 1u) << row.channel.value_or("none");
        const AudioWave& shown = c.levelsState().audioWaves.front();
        EXPECT_EQ(shown.name, "demo.wav");
        // 3602 seconds is 01:00:02:00.
        EXPECT_EQ(shown.take.start, 3602);
        EXPECT_EQ(shown.lane, row.lane);
        const std::vector<FaderTrack>& rowsShown = c.automationState().faderSetup.rows;
        // The channel's fader row is on show exactly when the wave was given that lane.
        EXPECT_EQ(std::find(rowsShown.begin(), rowsShown.end(), ch3) != rowsShown.end(), row.lane.has_value());
    }
    EXPECT_TRUE(started(false).levelsState().audioWaves.empty()) << "TB_WAV outside demonstration mode";
    // Hides the valid path set above; a file that cannot be found gives no wave.
    ScopedEnv missing("TB_WAV", (dir / "missing.wav").string());
    EXPECT_TRUE(started(true).levelsState().audioWaves.empty());
}

}  // namespace
}  // namespace tickwell
