#include "waves/AudioWaveReader.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "waves/BWF.hpp"
#include "waves/LevelShape.hpp"
#include "waves/SamplePeak.hpp"

namespace tickwell::AudioWaveReader {

namespace {

constexpr std::size_t windowsPerBuffer = 4000;
constexpr double silenceDB = -144;
constexpr std::size_t reserveLimit = std::size_t{1} << 24;

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

// libsndfile keeps the error of a failed open in one place for the whole process, so files
// opened on several threads at once are opened one at a time, each reading back its own error.
std::mutex opening;

struct Opened {
    SoundFile sound;
    std::string error;  // why there is no `sound`
};

Opened open(const std::filesystem::path& file, SF_INFO& info) {
    info = SF_INFO{};
    const std::lock_guard lock(opening);
    SoundFile sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) return {nullptr, sf_strerror(nullptr)};
    return {std::move(sound), {}};
}

std::uint8_t windowByte(std::span<const float> samples) {
    const float peak = SamplePeak::of(samples);
    return LevelShape::byte(peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : silenceDB);
}

// The library reads "bext" chunks only when they are complete (602 bytes or more), so a short
// chunk never lends the bytes after it as a time reference.
std::optional<double> timeReferenceOf(SNDFILE* sound, const SF_INFO& info) {
    SF_BROADCAST_INFO bext{};
    if (sf_command(sound, SFC_GET_BROADCAST_INFO, &bext, sizeof bext) != SF_TRUE) return std::nullopt;
    const std::uint64_t reference = bext.time_reference_low | static_cast<std::uint64_t>(bext.time_reference_high) << 32;
    return BWF::timeOfDay(reference, info.samplerate);
}

}  // namespace

AudioWave read(const std::filesystem::path& file, bool useBWF, double start, FunctionRef<bool()> cancelled,
               FunctionRef<void(double)> progress) {
    SF_INFO info;
    const auto [sound, error] = open(file, info);
    if (!sound) throw Failure(error);

    // One window of samples per column; the take's rate stays 50 also where the windows are
    // not exactly 20 ms (11,025 Hz gives 220 frames, 19.95 ms).
    const auto window = static_cast<std::size_t>(std::max(1, info.samplerate / static_cast<int>(AudioWave::rate)));
    const auto channels = static_cast<std::size_t>(std::max(0, info.channels));
    std::vector<float> buffer;
    try {
        buffer.resize(windowsPerBuffer * window * channels);
    } catch (const std::bad_alloc&) {
        throw Failure("The file is too large to read.");
    }

    const double total = std::max<double>(static_cast<double>(info.frames), 1);
    std::vector<std::uint8_t> columns;
    // Reserved once from the length, within what days of audio need: a damaged header may claim
    // any length.
    columns.reserve(std::min<std::size_t>(static_cast<std::size_t>(total / static_cast<double>(window)) + 1, reserveLimit));
    double last = -1;
    sf_count_t position = 0;
    while (channels > 0 && position < info.frames) {
        if (cancelled()) throw Cancelled();
        const sf_count_t frames = sf_readf_float(sound.get(), buffer.data(), static_cast<sf_count_t>(windowsPerBuffer * window));
        if (sf_error(sound.get()) != SF_ERR_NO_ERROR) throw Failure(sf_strerror(sound.get()));
        if (frames <= 0) break;
        // Every full buffer is a whole number of windows; only the file's last window may be short.
        const auto read = static_cast<std::size_t>(frames);
        for (std::size_t at = 0; at < read; at += window) {
            const std::size_t length = std::min(window, read - at);
            columns.push_back(windowByte(std::span<const float>(buffer).subspan(at * channels, length * channels)));
        }
        position += frames;
        const double fraction = static_cast<double>(position) / total;
        if (fraction - last >= 0.01) {
            progress(fraction);
            last = fraction;
        }
    }

    if (useBWF) {
        if (const auto reference = timeReferenceOf(sound.get(), info)) start = *reference;
    }
    LevelTake take{UUID::random(), start, AudioWave::rate, {AudioWave::track}, {LevelBytes(std::move(columns))}};
    return AudioWave{UUID::random(), file.filename().string(), std::move(take)};
}

AudioWave read(const std::filesystem::path& file, bool useBWF, double start) {
    return read(file, useBWF, start, [] { return false; }, [](double) {});
}

std::vector<std::string> extensions() {
    std::vector<std::string> found;
    const auto add = [&](const char* extension) {
        if (extension == nullptr || *extension == '\0') return;
        std::string text(extension);
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(found.begin(), found.end(), text) == found.end()) found.push_back(std::move(text));
    };
    // The library's container formats, then its common formats, whose extensions add a few
    // spellings ("aifc", "ogg", "opus"); the library names none "aif", the usual short spelling.
    for (const int command : {SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_SIMPLE_FORMAT_COUNT}) {
        int count = 0;
        sf_command(nullptr, command, &count, sizeof count);
        for (int i = 0; i < count; ++i) {
            SF_FORMAT_INFO info{};
            info.format = i;
            sf_command(nullptr, command == SFC_GET_FORMAT_MAJOR_COUNT ? SFC_GET_FORMAT_MAJOR : SFC_GET_SIMPLE_FORMAT, &info,
                       sizeof info);
            add(info.extension);
        }
    }
    if (std::find(found.begin(), found.end(), "aiff") != found.end()) add("aif");
    return found;
}

std::optional<double> timeReference(const std::filesystem::path& file) {
    SF_INFO info;
    const SoundFile sound = open(file, info).sound;
    return sound ? timeReferenceOf(sound.get(), info) : std::nullopt;
}

}  // namespace tickwell::AudioWaveReader
