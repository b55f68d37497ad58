// Input level recording: the levels of every channel of an audio input, 50 columns a second,
// placed in show time on every poll and kept as level takes of 30 s.
#include <algorithm>

#include "app/controller/WavesAndLevels.hpp"
#include "faders/FaderPlayer.hpp"
#include "platform/LanguageFlag.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {

namespace {

constexpr double inputRate = 50;          // columns per second
constexpr int missingBinsToEnd = 50;      // bins without show time that end a take (1 s)
constexpr std::size_t liveEvery = 25;     // columns between two refreshes of the growing take
constexpr std::size_t shortestTake = 10;  // columns (0.2 s); shorter takes are dropped
constexpr double chunkSeconds = 30;
constexpr double binSeconds = 0.02;  // a bin's time marks its end

}  // namespace

void WavesAndLevels::setInputRecording(bool on) {
    assertMain();
    if (on == levels_.inputRecording) return;
    levels_.inputRecording = on;
    hooks_.mark(StateGroup::levels);
    restartInputRecording();
}

void WavesAndLevels::restartInputRecording() {
    assertMain();
    if (!levels_.inputRecording) {
        inputReader_.stop();
        finishInputTake();
        return;
    }
    const std::vector<AudioDeviceInfo>& devices = hooks_.inputDevices();
    const auto device = std::find_if(devices.begin(), devices.end(), [&](const AudioDeviceInfo& d) {
        return d.uid == levels_.inputDeviceUID && d.uid != AudioDeviceInfo::testSignalUID;
    });
    if (device == devices.end()) {
        setInputNotice(localized<std::string>("Choose the input device (e.g. SoundGrid).", "Vali sisendseade (nt SoundGrid)."));
    } else if (std::optional<std::string> error = inputReader_.start(*device)) {
        setInputNotice(std::move(error));
    } else {
        setInputNotice(std::nullopt);
        return;
    }
    // The notice stays while the switch goes back off.
    setInputRecording(false);
}

std::vector<FaderTrack> WavesAndLevels::inputTracks(std::size_t channels) const {
    const std::int64_t first = std::max(levels_.inputFirstChannel, 1) - 1;
    std::vector<FaderTrack> tracks;
    tracks.reserve(channels);
    for (std::size_t j = 0; j < channels; ++j) tracks.push_back(FaderTrack{FaderTrack::channel, first + static_cast<std::int64_t>(j), std::nullopt});
    return tracks;
}

void WavesAndLevels::inputLevelTick() {
    assertMain();
    if (!levels_.inputRecording) return;
    // The reader's ports follow the server: while one cannot be made or connected (the audio
    // system tries again) the notice says so, and what the reader hears is no level.
    if (std::optional<std::string> failure = inputReader_.failure()) {
        setInputNotice(std::move(failure));
        inputReader_.drain();
        return;
    }
    const std::vector<InputPeakBins::Bin> bins = inputReader_.drain();
    const std::size_t channels = inputReader_.channels();
    for (const InputPeakBins::Bin& bin : bins) {
        const std::optional<double> t = faderPlayer_.secondsAt(bin.at);
        if (!t) {
            if (++inputMissing_ >= missingBinsToEnd) {
                finishInputTake();
                setInputNotice(localized<std::string>("Waiting for running time code…", "Ootan, et timecode jookseks…"));
            }
            continue;
        }
        inputMissing_ = 0;
        setInputNotice(std::nullopt);
        const double begins = *t - binSeconds;
        std::optional<std::size_t> index;
        if (inputBuilder_) {
            index = inputBuilder_->place(begins);
            if (!index) finishInputTake();
        }
        if (!inputBuilder_) {
            inputBuilder_.emplace(begins, inputTracks(channels), inputRate);
            index = 0;
        }
        inputBuilder_->put([&](std::size_t k) { return k < bin.bytes.size() ? bin.bytes[k] : std::uint8_t{0}; }, *index);
        if (static_cast<double>(inputBuilder_->count()) >= chunkSeconds * inputRate) {
            // The next piece joins this one without a gap and keeps its channels.
            const double next = inputBuilder_->expectedNext();
            std::vector<FaderTrack> tracks = inputBuilder_->tracks();
            finishInputTake();
            inputBuilder_.emplace(next, std::move(tracks), inputRate);
        }
    }
    if (!inputBuilder_) return;
    if (const auto mark = static_cast<std::int64_t>(inputBuilder_->count() / liveEvery); mark != inputLiveMark_) {
        inputLiveMark_ = mark;
        setInputLive(inputBuilder_->take());
    }
}

void WavesAndLevels::finishInputTake() {
    assertMain();
    if (!inputBuilder_) return;
    const LevelTakeBuilder builder = std::move(*inputBuilder_);
    inputBuilder_.reset();
    setInputLive(std::nullopt);
    if (builder.count() < shortestTake) return;
    setInputTakes(LevelShape::merge(levels_.inputTakes, LevelShape::dropSilent(builder.take())));
}

void WavesAndLevels::setInputNotice(std::optional<std::string> notice) {
    if (notice == levels_.inputNotice) return;
    levels_.inputNotice = std::move(notice);
    hooks_.mark(StateGroup::levels);
}

void WavesAndLevels::setInputLive(std::optional<LevelTake> take) {
    levels_.inputLive = std::move(take);
    hooks_.mark(StateGroup::levels);
    hooks_.timelineChanged();
}

}  // namespace tickwell
