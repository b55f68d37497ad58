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
#include "platform/UserDefaults.hpp"
#include "waves/AudioWaveReader.hpp"
#include "waves/WaveFiles.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto takesSaveDelay = 1s;
constexpr auto takesSaveDelayWhileRecording = 60s;
constexpr double demoWaveStart = 3602;  // 01:00:02:00

// The writing routine of all three files, on the file's writer: an empty list deletes the file.
// A failure leaves the file as it was.
template <class T>
std::error_code writeListFile(const ControllerEnvironment& env, const std::filesystem::path& file, const std::vector<T>& list) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (list.empty()) {
        std::filesystem::remove(file, error);
        return error;
    }
    const std::string bytes = WaveFiles::encode(list);
    return env.writeFile ? env.writeFile(file, bytes) : AtomicFile::write(file, bytes);
}

// Writes one list file, records the outcome (logged when the file begins to fail) and, once the
// file holds the list, marks it in the store as the show's: a crash between the two leaves the
// file marked as the older show's.
template <class T>
void writeMarked(const ControllerEnvironment& env, WriteOutcomes& outcomes, const std::filesystem::path& file,
                 const std::string& markKey, const UUID& show, const std::vector<T>& list) {
    const std::error_code error = writeListFile(env, file, list);
    if (outcomes.record(file, error) && error) {
        qWarning("The file %s could not be written: %s.", file.c_str(), error.message().c_str());
    }
    if (!error && env.store.text(markKey) != show.text()) env.store.set(markKey, show.text());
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

template <class T>
void Controller::saveListFile(SerialWriter& writer, const char* name, std::vector<T> list) {
    writer.write([this, name, list = std::move(list), show = showFiles_.storedShow()] {
        writeMarked(env_, listFileWrites_, env_.dataFolder / name, ShowFiles::storedMarkKey(name), show, list);
    });
}

template <class T>
void Controller::saveListFileNow(SerialWriter& writer, const char* name, const std::vector<T>& list) {
    writer.writeNow([&] { writeMarked(env_, listFileWrites_, env_.dataFolder / name, ShowFiles::storedMarkKey(name), showFiles_.storedShow(), list); });
}

void Controller::saveAudioWaves() {
    assertMain();
    if (storing()) saveListFile(wavesWriter_, "waves.json", levels_.audioWaves);
}

void Controller::saveInputTakes() {
    assertMain();
    saveListFile(inputsWriter_, "inputs.json", levels_.inputTakes);
}

void Controller::saveLevelTakes() {
    assertMain();
    saveListFile(levelsWriter_, "levels.json", levels_.levelTakes);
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
    saveListFileNow(levelsWriter_, "levels.json", levels_.levelTakes);
    saveListFileNow(inputsWriter_, "inputs.json", levels_.inputTakes);
}

void Controller::writeListFilesNow() {
    assertMain();
    if (!storing()) return;
    saveListFileNow(levelsWriter_, "levels.json", levels_.levelTakes);
    saveListFileNow(wavesWriter_, "waves.json", levels_.audioWaves);
    saveListFileNow(inputsWriter_, "inputs.json", levels_.inputTakes);
}

void Controller::restoreWaveFiles() {
    std::vector<void (Controller::*)()> markAgain;
    const auto restore = [&]<class T>(const char* name, std::vector<T> (Controller::*load)(),
                                      std::optional<std::vector<T>> ShowFile::*part, void (Controller::*save)()) {
        if (!storing() || showFiles_.storedPartIsCurrent(name)) return (this->*load)();
        // Written for another show than the settings hold: a crash came between their writes.
        markAgain.push_back(save);
        const std::filesystem::path file = env_.dataFolder / name;
        const std::optional<ShowFile>& saved = showFiles_.savedShow();
        const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
        if (saved && url) {
            qWarning("The file %s belongs to another show than the stored scene table; its list was taken from %s.",
                     file.c_str(), url->c_str());
            return (*saved.*part).value_or(std::vector<T>{});
        }
        qWarning("The file %s belongs to another show than the stored scene table, which has no file; it was left out.",
                 file.c_str());
        return std::vector<T>{};
    };
    setLevelTakes(restore("levels.json", &Controller::loadLevelTakes, &ShowFile::levelTakes, &Controller::saveLevelTakes));
    setAudioWaves(restore("waves.json", &Controller::loadAudioWaves, &ShowFile::audioWaves, &Controller::saveAudioWaves));
    setInputTakes(restore("inputs.json", &Controller::loadInputTakes, &ShowFile::inputTakes, &Controller::saveInputTakes));
    for (const auto save : markAgain) (this->*save)();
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
