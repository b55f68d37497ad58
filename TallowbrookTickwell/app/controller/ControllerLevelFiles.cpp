// Waveforms and level takes: their lists, the three files in the data folder that keep them
// between runs, and the demonstration's waveform.
#include <QtGlobal>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/controller/Controller.hpp"
#include "platform/AsideFile.hpp"
#include "platform/AtomicFile.hpp"
#include "waves/AudioWaveReader.hpp"
#include "waves/WaveFiles.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto takesSaveDelay = 1s;
constexpr auto takesSaveDelayWhileRecording = 60s;
constexpr double demoWaveStart = 3602;  // 01:00:02:00

// The writing routine of all three files, on the file's writer: an empty list deletes the file.
// No failure reaches the engineer; the file then keeps what it held.
template <class T>
void writeListFile(const std::filesystem::path& file, const std::vector<T>& list) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (list.empty()) {
        std::filesystem::remove(file, ignored);
        return;
    }
    if (const std::error_code error = AtomicFile::write(file, WaveFiles::encode(list))) {
        qWarning("The file %s could not be written: %s.", file.c_str(), error.message().c_str());
    }
}

// The sane records of a file; empty when it is missing or cannot be read. A file that does not
// decode is moved aside first: the next save would otherwise replace recordings that cannot be
// made again.
template <class T>
std::vector<T> readListFile(const std::filesystem::path& file, std::optional<std::vector<T>> (*decode)(std::string_view)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {};
    if (std::optional<std::vector<T>> list = decode(text)) return std::move(*list);
    if (const std::optional<std::filesystem::path> aside = AsideFile::moveAside(file)) {
        qWarning("The file %s could not be read; it was kept as %s.", file.c_str(), aside->c_str());
    } else {
        qWarning("The file %s could not be read, nor kept aside.", file.c_str());
    }
    return {};
}

// A whole decimal channel number from 1.
std::optional<std::int64_t> channelNumber(const char* text) {
    if (text == nullptr) return std::nullopt;
    const std::string_view digits(text);
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || n < 1) return std::nullopt;
    return n;
}

}  // namespace

void Controller::setAudioWaves(std::vector<AudioWave> waves) {
    assertMain();
    const bool changed = waves != levels_.audioWaves;
    levels_.audioWaves = std::move(waves);
    undoShares_.waves.reset();
    mark(Group::levels);
    ++timelineRev_;
    if (changed) saveAudioWaves();
}

void Controller::setLevelTakes(std::vector<LevelTake> takes) {
    assertMain();
    const bool changed = takes != levels_.levelTakes;
    levels_.levelTakes = std::move(takes);
    undoShares_.levels.reset();
    mark(Group::levels);
    ++timelineRev_;
    if (changed) scheduleLevelTakesSave();
}

void Controller::setInputTakes(std::vector<LevelTake> takes) {
    assertMain();
    const bool changed = takes != levels_.inputTakes;
    levels_.inputTakes = std::move(takes);
    undoShares_.inputs.reset();
    mark(Group::levels);
    ++timelineRev_;
    if (changed) scheduleInputTakesSave();
}

void Controller::saveAudioWaves() {
    assertMain();
    if (!storing()) return;
    wavesWriter_.write([file = env_.dataFolder / "waves.json", waves = levels_.audioWaves] { writeListFile(file, waves); });
}

void Controller::saveInputTakes() {
    assertMain();
    inputsWriter_.write([file = env_.dataFolder / "inputs.json", takes = levels_.inputTakes] { writeListFile(file, takes); });
}

void Controller::saveLevelTakes() {
    assertMain();
    levelsWriter_.write([file = env_.dataFolder / "levels.json", takes = levels_.levelTakes] { writeListFile(file, takes); });
}

// The pending save copies the list when it runs, so every change made while it waits goes with
// it; while a recording runs the file is written at most once a minute.
void Controller::scheduleInputTakesSave() {
    assertMain();
    if (!storing() || inputSaveQueued_) return;
    inputSaveQueued_ = true;
    QTimer::singleShot(levels_.inputRecording ? takesSaveDelayWhileRecording : takesSaveDelay, this, [this] {
        inputSaveQueued_ = false;
        saveInputTakes();
    });
}

void Controller::scheduleLevelTakesSave() {
    assertMain();
    if (!storing() || levelSaveQueued_) return;
    levelSaveQueued_ = true;
    QTimer::singleShot(levels_.levelRecording ? takesSaveDelayWhileRecording : takesSaveDelay, this, [this] {
        levelSaveQueued_ = false;
        saveLevelTakes();
    });
}

std::vector<AudioWave> Controller::loadAudioWaves() {
    if (!storing()) return {};
    return readListFile(env_.dataFolder / "waves.json", &WaveFiles::decodeAudioWaves);
}

std::vector<LevelTake> Controller::loadInputTakes() {
    if (!storing()) return {};
    return readListFile(env_.dataFolder / "inputs.json", &WaveFiles::decodeLevelTakes);
}

std::vector<LevelTake> Controller::loadLevelTakes() {
    if (!storing()) return {};
    return readListFile(env_.dataFolder / "levels.json", &WaveFiles::decodeLevelTakes);
}

void Controller::saveTakesAtQuit() {
    assertMain();
    if (!storing()) return;
    finishLevelTake();
    finishInputTake();
    levelsWriter_.writeNow([&] { writeListFile(env_.dataFolder / "levels.json", levels_.levelTakes); });
    inputsWriter_.writeNow([&] { writeListFile(env_.dataFolder / "inputs.json", levels_.inputTakes); });
}

void Controller::restoreWaveFiles() {
    setLevelTakes(loadLevelTakes());
    setAudioWaves(loadAudioWaves());
    setInputTakes(loadInputTakes());
}

// TB_WAV (demonstration mode): an audio file shown as a waveform, on the row of channel
// TB_WAV_CH when that is a channel number. A file that cannot be read changes nothing.
void Controller::applyWavSwitch() {
    const char* path = std::getenv("TB_WAV");
    if (storing() || path == nullptr) return;
    AudioWave wave;
    try {
        wave = AudioWaveReader::read(path, true, demoWaveStart);
    } catch (const std::exception&) {
        return;
    }
    if (const std::optional<std::int64_t> channel = channelNumber(std::getenv("TB_WAV_CH"))) {
        wave.lane = FaderTrack{FaderTrack::channel, *channel - 1, std::nullopt};
        addFaderRow(*wave.lane);
    }
    setAudioWaves({std::move(wave)});
}

}  // namespace tickwell
