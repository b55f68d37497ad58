#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/controller/AudioFileChoice.hpp"
#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/LevelsState.hpp"
#include "app/controller/ShowReader.hpp"
#include "app/controller/StateGroup.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "platform/SerialWriter.hpp"
#include "platform/WriteOutcomes.hpp"
#include "show/ShowFile.hpp"
#include "waves/AudioImportQueue.hpp"
#include "waves/InputPeakReader.hpp"
#include "waves/LevelMeterBuffer.hpp"
#include "waves/LevelTakeBuilder.hpp"

namespace tickwell {

class FaderPlayer;
class LV1Link;

// The Controller's area of the waveforms and level shapes behind the fader timeline: the
// waveform, console level and input level lists with the files that keep them between starts,
// audio import, and the recording of input and console levels as level takes.
//
// The Controller owns it after the engine objects it reads and publishes its state under the
// group levels. Main thread only.
class WavesAndLevels : public QObject {
    Q_OBJECT

public:
    // The engine objects, owned by the Controller and outliving this area.
    struct Engines {
        // The console link: its connection and its meter reports.
        LV1Link& lv1;
        // Places the recorded levels in show time.
        const FaderPlayer& player;
    };
    // The three lists, for the undo snapshots' shares of them.
    enum class List { levelTakes, audioWaves, inputTakes };
    // What the area needs of the Controller around it.
    struct Hooks {
        std::function<void(StateGroup)> mark;
        // What the fader timeline draws changed.
        std::function<void()> timelineChanged;
        // A list was set: the undo snapshots let go of their share of it.
        std::function<void(List)> listSet;
        // A wave placed on a channel row makes the row.
        std::function<void(const FaderTrack&)> addFaderRow;
        // The console's strip names, which place imported files on channels by name.
        std::function<const std::unordered_map<FaderTrack, std::string>&()> faderNames;
        // The input devices listed, which input levels are recorded from.
        std::function<const std::vector<AudioDeviceInfo>&()> inputDevices;
        // The show the stored state belongs to: each list file is marked in the store with it
        // under the key named after the file once it is written.
        std::function<UUID()> storedShow;
        std::function<std::string(const char* name)> storedMarkKey;
        std::function<bool(const char* name)> storedPartIsCurrent;
    };

    WavesAndLevels(ControllerEnvironment& environment, Engines engines, Hooks hooks);

    const LevelsState& levelsState() const { return levels_; }

    // --- The lists: each set raises the timeline revision; a changed list is written to its
    // file (waveforms at once, level takes after the save delay) ---
    void setAudioWaves(std::vector<AudioWave> waves);
    void setLevelTakes(std::vector<LevelTake> takes);
    void setInputTakes(std::vector<LevelTake> takes);
    // The recording switches react only to a changed value.
    void setLevelRecording(bool on);
    void setInputRecording(bool on);
    // The toolbar shows and clears these.
    void setAudioNotice(std::optional<std::string> notice);
    void setAudioSummary(std::optional<std::string> summary);
    // The input levels' device and first channel; stored in every mode.
    void setInputDeviceUID(std::string uid);
    void setInputFirstChannel(int channel);
    // The waveform and level data of `show` put in place (its lists moved out of it), the
    // recordings stopped, and each file written as the new show's.
    void putLevelData(ShowFile& show);

    // Audio import: the open panels, placement in show time and on channel rows, and a queue
    // that reads at most two files at once. `at` is the edit cursor's time when there is one,
    // `playhead` the play position (seconds).
    void addAudioFile(std::optional<FaderTrack> lane, std::optional<double> at, double playhead);
    void addAudioFiles(const std::vector<FaderTrack>& selected, std::optional<double> at, double playhead);
    void enqueueAudioFiles(const std::vector<AudioFileChoice>& files, std::optional<double> at, double playhead);
    void cancelAudioImports();
    // "Reading files 2/5: a.wav 40%, b.wav 10%" while files are read; none when idle.
    std::optional<std::string> audioImportStatus() const;
    // Moves every wave by one distance so that the earliest starts at `firstStart`.
    void shiftAudioWaves(double firstStart);
    void setAudioWaveLane(const UUID& id, std::optional<FaderTrack> lane);
    void setAudioWaveStart(const UUID& id, double seconds);

    // --- The waveform and level files in the data folder; none is read or written in
    // demonstration mode. Each file has one writer, and only its newest list is written ---
    // The show file the stored scene table came from, with its path.
    struct ShowOnFile {
        const ShowFile& show;
        const std::filesystem::path& path;
    };
    // Start-up, away from the main thread: the three lists from their files (empty where a file
    // is missing; one that does not decode is moved aside to "<name>.unreadable" first, so that
    // no later save replaces it). Their size in bytes, for the progress.
    template <class T>
    struct StoredList {
        std::vector<T> list;
        bool leftSomeOut = false;  // records that were not sane were left out
    };
    struct StoredLists {
        StoredList<LevelTake> levelTakes;
        StoredList<AudioWave> audioWaves;
        StoredList<LevelTake> inputTakes;
    };
    static std::uint64_t storedListsSize(const ControllerEnvironment& environment);
    static StoredLists readStoredLists(const ControllerEnvironment& environment, ShowReader::Progress& progress);
    // Puts the lists read in place. A file written for another show than the stored scene table's
    // takes its list from `showOnFile` (none: an empty list) and is written again, as is one that
    // had records left out (the take files after their delay). Until the
    // stored lists or a show's are in place, no list file is written, so a quit while they are
    // still being read loses nothing.
    void putStoredLists(StoredLists lists, std::optional<ShowOnFile> showOnFile);
    // TB_WAV (demonstration mode): an audio file shown as a waveform.
    void applyWavSwitch();
    void saveLevelTakes();
    // Ends both recordings' takes; writes each take file that is owed (its delayed save, or a
    // failed write) before returning, and waits for the writes in progress.
    void saveTakesAtQuit();
    // The waveform and level files written before returning, with the lists as they are
    // (recordings go on).
    void writeListFilesNow();
    // The files whose newest write failed, with the system's reasons.
    std::vector<WriteOutcomes::Failure> unwrittenFiles() const;
    // Hands each file whose newest write failed to its writer again.
    void writeFailedFilesAgain();

    // --- Level recording ---
    // Input levels: the reader on the chosen device, placed in show time on every poll.
    void inputLevelTick();
    InputPeakReader& inputReader() { return inputReader_; }
    // Console levels: the console's meters sampled every 40 ms.
    void levelTick();
    // The console link's meter callback, holding the console level buffer.
    void installMeterCallback();

private:
    void assertMain() const;
    // Whether the lists are read and written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    void saveAudioWaves();
    void saveInputTakes();
    void scheduleInputTakesSave();
    void scheduleLevelTakesSave();
    // Hands one list file to its writer: written whole (or deleted when empty), then marked in
    // the store as the current show's.
    template <class T>
    void saveListFile(SerialWriter& writer, const char* name, std::vector<T> list);
    template <class T>
    void saveListFileNow(SerialWriter& writer, const char* name, const std::vector<T>& list);
    void pumpAudioImports();
    void finishAudioImport(const AudioImportQueue::Job& job, const AudioImportQueue::Result& result);
    void setAudioRunning(std::map<UUID, LevelsState::AudioRead> running, int done, int total);
    static constexpr int maxAudioReads = 2;
    void restartInputRecording();
    void finishInputTake();
    void setInputNotice(std::optional<std::string> notice);
    void setInputLive(std::optional<LevelTake> take);
    std::vector<FaderTrack> inputTracks(std::size_t channels) const;
    void levelRecordingChanged();
    void finishLevelTake();
    void setLevelNotice(std::optional<std::string> notice);
    void setLevelLive(std::optional<LevelTake> take);
    static constexpr std::chrono::milliseconds levelTickInterval{40};

    ControllerEnvironment& env_;
    LV1Link& lv1_;
    const FaderPlayer& faderPlayer_;
    Hooks hooks_;

    LevelsState levels_;

    // Audio import.
    std::vector<AudioImportQueue::Job> audioQueue_;  // waiting, first in first out
    AudioImportQueue audioImport_;
    // Input levels.
    InputPeakReader inputReader_;
    std::optional<LevelTakeBuilder> inputBuilder_;
    int inputMissing_ = 0;
    std::int64_t inputLiveMark_ = -1;
    // Console levels. The buffer is shared with the console link's meter callback, which may run
    // while the link goes.
    std::shared_ptr<LevelMeterBuffer> levelMeters_;
    std::optional<LevelTakeBuilder> levelBuilder_;
    int levelMissing_ = 0;
    std::unique_ptr<QTimer> levelTimer_;
    // The files: a take file's save waits for the save delay, and any save of that file takes
    // the delayed one's place; the newest outcome of each file's write is kept.
    QTimer levelSave_;
    QTimer inputSave_;
    WriteOutcomes listFileWrites_;
    // The stored lists or a show's are in place: only then are the files written.
    bool listsInPlace_ = false;

    // The one writer of each file: declared last, so that they are drained first.
    SerialWriter wavesWriter_{"tallowbrook.waves"};
    SerialWriter inputsWriter_{"tallowbrook.inputs"};
    SerialWriter levelsWriter_{"tallowbrook.levels"};
};

}  // namespace tickwell
