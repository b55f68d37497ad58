#include "waves/AudioWaveReader.hpp"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "waves/BWF.hpp"
#include "waves/LevelShape.hpp"
#include "waves/SamplePeak.hpp"

namespace tickwell::AudioWaveReader {

namespace {

constexpr std::size_t windowsPerBuffer = 4000;
// The read buffer's bound, whatever the channel count the header claims: 80 s of stereo at
// 48 kHz fits, 80 s of 128 channels (1.9 GB) does not, and is read in shorter pieces.
constexpr std::size_t bufferBytes = std::size_t{32} << 20;
constexpr double silenceDB = -144;
constexpr std::size_t reserveLimit = std::size_t{1} << 24;

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

// libsndfile keeps the error of a failed open in one place for the whole process, so files
// opened on several threads at once are opened one at a time, each reading back its own error.
std::mutex opening;

// Regular files only, opened without blocking: a FIFO would block the open (or never end) and
// a device could be endless. Throws Failure.
SoundFile open(const std::filesystem::path& file, SF_INFO& info) {
    info = SF_INFO{};
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Failure(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        throw Failure("Not a regular file.");
    }
    const std::lock_guard lock(opening);
    // The library closes the descriptor with the file, also when it cannot open it.
    SoundFile sound(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!sound) throw Failure(sf_strerror(nullptr));
    return sound;
}

std::uint8_t peakByte(float peak) {
    return LevelShape::byte(peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : silenceDB);
}

// Frames per read: 80 s of audio, or as many whole windows as the bound holds, or (for a window
// larger than the bound) as many frames as it holds.
std::size_t framesPerRead(std::size_t window, std::size_t channels) {
    const std::size_t fitting = std::max<std::size_t>(1, bufferBytes / sizeof(float) / channels);
    if (fitting < window) return fitting;
    return std::min(windowsPerBuffer, fitting / window) * window;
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
    const SoundFile sound = open(file, info);

    // One window of samples per column; the take's rate stays 50 also where the windows are
    // not exactly 20 ms (11,025 Hz gives 220 frames, 19.95 ms).
    const auto window = static_cast<std::size_t>(std::max(1, info.samplerate / static_cast<int>(AudioWave::rate)));
    const auto channels = static_cast<std::size_t>(std::max(0, info.channels));
    const std::size_t frames = channels > 0 ? framesPerRead(window, channels) : 0;
    std::vector<float> buffer(frames * channels);

    const double total = std::max<double>(static_cast<double>(info.frames), 1);
    std::vector<std::uint8_t> columns;
    // Reserved once from the length, within what days of audio need: a damaged header may claim
    // any length.
    columns.reserve(std::min<std::size_t>(static_cast<std::size_t>(total / static_cast<double>(window)) + 1, reserveLimit));
    double last = -1;
    sf_count_t position = 0;
    // The window being read: it may span reads.
    float peak = 0;
    std::size_t inWindow = 0;
    while (channels > 0 && position < info.frames) {
        if (cancelled()) throw Cancelled();
        const sf_count_t got = sf_readf_float(sound.get(), buffer.data(), static_cast<sf_count_t>(frames));
        if (sf_error(sound.get()) != SF_ERR_NO_ERROR) throw Failure(sf_strerror(sound.get()));
        if (got <= 0) break;
        const auto read = static_cast<std::size_t>(got);
        for (std::size_t at = 0; at < read;) {
            const std::size_t length = std::min(window - inWindow, read - at);
            peak = std::max(peak, SamplePeak::of(std::span<const float>(buffer).subspan(at * channels, length * channels)));
            at += length;
            inWindow += length;
            if (inWindow == window) {
                columns.push_back(peakByte(peak));
                peak = 0;
                inWindow = 0;
            }
        }
        position += got;
        const double fraction = static_cast<double>(position) / total;
        if (fraction - last >= 0.01) {
            progress(fraction);
            last = fraction;
        }
    }
    // Only the file's last window may be short.
    if (inWindow > 0) columns.push_back(peakByte(peak));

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
    try {
        const SoundFile sound = open(file, info);
        return timeReferenceOf(sound.get(), info);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

}  // namespace tickwell::AudioWaveReader
