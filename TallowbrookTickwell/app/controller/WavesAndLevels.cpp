// Waveforms and level takes: their lists, the three files in the data folder that keep them
// between runs, and the demonstration's waveform.
#include "app/controller/WavesAndLevels.hpp"

#include <QtGlobal>
#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/AsideFile.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/MainQueue.hpp"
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
// file marked as the older show's. The store names the show before the file holds its list, so
// a file of a newer show is never taken for the older one's.
template <class T>
void writeMarked(const ControllerEnvironment& env, WriteOutcomes& outcomes, const std::filesystem::path& file,
                 const std::string& markKey, const UUID& show, const std::vector<T>& list) {
    env.store.flush();
    const std::error_code error = writeListFile(env, file, list);
    if (outcomes.record(file, error) && error) {
        qWarning("The file %s could not be written: %s.", file.c_str(), error.message().c_str());
    }
    if (!error && env.store.text(markKey) != show.text()) env.store.set(markKey, show.text());
}

// The sane records of a file; empty when it is missing or cannot be read. A file that does not
// decode is moved aside first: the next save would otherwise replace recordings that cannot be
// made again. `leftOut` is told whether records were left out for not being sane.
template <class T>
std::vector<T> readListFile(const std::filesystem::path& file,
                            std::optional<std::vector<T>> (*decode)(std::string_view, std::size_t*), bool& leftOut) {
    leftOut = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {};
    std::size_t insane = 0;
    if (std::optional<std::vector<T>> list = decode(text, &insane)) {
        leftOut = insane > 0;
        return std::move(*list);
    }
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

WavesAndLevels::WavesAndLevels(ControllerEnvironment& environment, Engines engines, Hooks hooks)
    : env_(environment),
      lv1_(engines.lv1),
      faderPlayer_(engines.player),
      hooks_(std::move(hooks)),
      inputReader_(env_.audio, env_.now),
      levelMeters_(std::make_shared<LevelMeterBuffer>(env_.now)) {
    // Read in every mode, before demonstration mode matters.
    levels_.inputDeviceUID = env_.store.text("inputWaveDevice").value_or("");
    levels_.inputFirstChannel =
        static_cast<int>(std::clamp<std::int64_t>(env_.store.integer("inputWaveFirstCh").value_or(0), 1, INT32_MAX));
    levelSave_.setSingleShot(true);
    inputSave_.setSingleShot(true);
    connect(&levelSave_, &QTimer::timeout, this, &WavesAndLevels::saveLevelTakes);
    connect(&inputSave_, &QTimer::timeout, this, &WavesAndLevels::saveInputTakes);
}

void WavesAndLevels::assertMain() const { assert(MainQueue::isCurrent()); }

void WavesAndLevels::setAudioWaves(std::vector<AudioWave> waves) {
    assertMain();
    const bool changed = waves != levels_.audioWaves;
    levels_.audioWaves = std::move(waves);
    hooks_.listSet(List::audioWaves);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
    if (changed) saveAudioWaves();
}

void WavesAndLevels::setLevelTakes(std::vector<LevelTake> takes) {
    assertMain();
    const bool changed = takes != levels_.levelTakes;
    levels_.levelTakes = std::move(takes);
    hooks_.listSet(List::levelTakes);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
    if (changed) scheduleLevelTakesSave();
}

void WavesAndLevels::setInputTakes(std::vector<LevelTake> takes) {
    assertMain();
    const bool changed = takes != levels_.inputTakes;
    levels_.inputTakes = std::move(takes);
    hooks_.listSet(List::inputTakes);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
    if (changed) scheduleInputTakesSave();
}

void WavesAndLevels::setInputDeviceUID(std::string uid) {
    levels_.inputDeviceUID = std::move(uid);
    hooks_.mark(StateGroup::levels);
    env_.store.set("inputWaveDevice", levels_.inputDeviceUID);
}

void WavesAndLevels::setInputFirstChannel(int channel) {
    levels_.inputFirstChannel = channel;
    hooks_.mark(StateGroup::levels);
    env_.store.set("inputWaveFirstCh", std::int64_t{channel});
}

void WavesAndLevels::putLevelData(ShowFile& show) {
    // A recording would go on writing into the new show's takes.
    setLevelRecording(false);
    setLevelTakes(std::move(show.levelTakes).value_or(std::vector<LevelTake>{}));
    setAudioWaves(std::move(show.audioWaves).value_or(std::vector<AudioWave>{}));
    setInputRecording(false);
    setInputTakes(std::move(show.inputTakes).value_or(std::vector<LevelTake>{}));
    listsInPlace_ = true;
    // Written now also when a list did not change: each file is then marked as the new show's.
    if (!storing()) return;
    saveLevelTakes();
    saveAudioWaves();
    saveInputTakes();
}

template <class T>
void WavesAndLevels::saveListFile(SerialWriter& writer, const char* name, std::vector<T> list) {
    if (!listsInPlace_) return;
    writer.write([this, name, key = hooks_.storedMarkKey(name), list = std::move(list), show = hooks_.storedShow()] {
        writeMarked(env_, listFileWrites_, env_.dataFolder / name, key, show, list);
    });
}

template <class T>
void WavesAndLevels::saveListFileNow(SerialWriter& writer, const char* name, const std::vector<T>& list) {
    if (!listsInPlace_) return;
    writer.writeNow([&] {
        writeMarked(env_, listFileWrites_, env_.dataFolder / name, hooks_.storedMarkKey(name), hooks_.storedShow(), list);
    });
}

void WavesAndLevels::saveAudioWaves() {
    assertMain();
    if (storing()) saveListFile(wavesWriter_, "waves.json", levels_.audioWaves);
}

void WavesAndLevels::saveInputTakes() {
    assertMain();
    inputSave_.stop();
    saveListFile(inputsWriter_, "inputs.json", levels_.inputTakes);
}

void WavesAndLevels::saveLevelTakes() {
    assertMain();
    levelSave_.stop();
    saveListFile(levelsWriter_, "levels.json", levels_.levelTakes);
}

// The pending save copies the list when it runs, so every change made while it waits goes with
// it; while a recording runs the file is written at most once a minute.
void WavesAndLevels::scheduleInputTakesSave() {
    assertMain();
    if (!storing() || inputSave_.isActive()) return;
    inputSave_.start(levels_.inputRecording ? takesSaveDelayWhileRecording : takesSaveDelay);
}

void WavesAndLevels::scheduleLevelTakesSave() {
    assertMain();
    if (!storing() || levelSave_.isActive()) return;
    levelSave_.start(levels_.levelRecording ? takesSaveDelayWhileRecording : takesSaveDelay);
}

void WavesAndLevels::saveTakesAtQuit() {
    assertMain();
    if (!storing()) return;
    finishLevelTake();
    finishInputTake();
    // Only what is owed is written now (a save waiting for its delay, or one that failed); a take
    // file of hours of levels is not written again at every quit.
    const auto owed = [&](const QTimer& delayed, const char* name) {
        return delayed.isActive() || listFileWrites_.failing(env_.dataFolder / name);
    };
    const bool levelsOwed = owed(levelSave_, "levels.json");
    const bool inputsOwed = owed(inputSave_, "inputs.json");
    levelSave_.stop();
    inputSave_.stop();
    if (levelsOwed) {
        saveListFileNow(levelsWriter_, "levels.json", levels_.levelTakes);
    } else {
        levelsWriter_.finish();
    }
    if (inputsOwed) {
        saveListFileNow(inputsWriter_, "inputs.json", levels_.inputTakes);
    } else {
        inputsWriter_.finish();
    }
    wavesWriter_.finish();
}

void WavesAndLevels::writeListFilesNow() {
    assertMain();
    if (!storing()) return;
    levelSave_.stop();
    inputSave_.stop();
    saveListFileNow(levelsWriter_, "levels.json", levels_.levelTakes);
    saveListFileNow(wavesWriter_, "waves.json", levels_.audioWaves);
    saveListFileNow(inputsWriter_, "inputs.json", levels_.inputTakes);
}

std::vector<WriteOutcomes::Failure> WavesAndLevels::unwrittenFiles() const { return listFileWrites_.failures(); }

void WavesAndLevels::writeFailedFilesAgain() {
    const auto failing = [&](const char* name) { return listFileWrites_.failing(env_.dataFolder / name); };
    if (failing("levels.json")) saveLevelTakes();
    if (failing("waves.json")) saveAudioWaves();
    if (failing("inputs.json")) saveInputTakes();
}

std::uint64_t WavesAndLevels::storedListsSize(const ControllerEnvironment& environment) {
    std::uint64_t bytes = 0;
    for (const char* name : {"levels.json", "waves.json", "inputs.json"}) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(environment.dataFolder / name, error);
        if (!error) bytes += size;
    }
    return bytes;
}

WavesAndLevels::StoredLists WavesAndLevels::readStoredLists(const ControllerEnvironment& environment, ShowReader::Progress& progress) {
    StoredLists lists;
    const auto read = [&]<class T>(const char* name, StoredList<T>& list,
                                   std::optional<std::vector<T>> (*decode)(std::string_view, std::size_t*)) {
        if (progress.stopped()) return;
        const std::filesystem::path file = environment.dataFolder / name;
        list.list = readListFile(file, decode, list.leftSomeOut);
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error) progress.count(size);
    };
    read("levels.json", lists.levelTakes, &WaveFiles::decodeLevelTakes);
    read("waves.json", lists.audioWaves, &WaveFiles::decodeAudioWaves);
    read("inputs.json", lists.inputTakes, &WaveFiles::decodeLevelTakes);
    return lists;
}

void WavesAndLevels::putStoredLists(StoredLists lists, std::optional<ShowOnFile> showOnFile) {
    assertMain();
    listsInPlace_ = true;
    using Save = void (WavesAndLevels::*)();
    std::vector<Save> writeAgain;  // the saves to run once the lists are in place
    const auto current = [&]<class T>(const char* name, StoredList<T>& read, std::optional<std::vector<T>> ShowFile::*part,
                                      Save save, Save saveLater) {
        if (hooks_.storedPartIsCurrent(name)) {
            // Written back without the records left out, as an edit of the list would be.
            if (read.leftSomeOut) writeAgain.push_back(saveLater);
            return std::move(read.list);
        }
        // Written for another show than the settings hold: a crash came between their writes.
        writeAgain.push_back(save);
        const std::filesystem::path file = env_.dataFolder / name;
        if (showOnFile) {
            qWarning("The file %s belongs to another show than the stored scene table; its list was taken from %s.",
                     file.c_str(), showOnFile->path.c_str());
            return (showOnFile->show.*part).value_or(std::vector<T>{});
        }
        qWarning("The file %s belongs to another show than the stored scene table, which has no file; it was left out.",
                 file.c_str());
        return std::vector<T>{};
    };
    // Put in place as they are on disk: nothing is written again but another show's file and
    // one that had records left out.
    levels_.levelTakes = current("levels.json", lists.levelTakes, &ShowFile::levelTakes, &WavesAndLevels::saveLevelTakes,
                                 &WavesAndLevels::scheduleLevelTakesSave);
    levels_.audioWaves = current("waves.json", lists.audioWaves, &ShowFile::audioWaves, &WavesAndLevels::saveAudioWaves,
                                 &WavesAndLevels::saveAudioWaves);
    levels_.inputTakes = current("inputs.json", lists.inputTakes, &ShowFile::inputTakes, &WavesAndLevels::saveInputTakes,
                                 &WavesAndLevels::scheduleInputTakesSave);
    for (const List list : {List::levelTakes, List::audioWaves, List::inputTakes}) hooks_.listSet(list);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
    for (const auto save : writeAgain) (this->*save)();
}

// TB_WAV (demonstration mode): an audio file shown as a waveform, on the row of channel
// TB_WAV_CH when that is a channel number. A file that cannot be read changes nothing.
void WavesAndLevels::applyWavSwitch() {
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
        hooks_.addFaderRow(*wave.lane);
    }
    setAudioWaves({std::move(wave)});
}

}  // namespace tickwell
