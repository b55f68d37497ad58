#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "ltcfile/LTCFile.hpp"
#include "ltcfile/LTCFileSignal.hpp"
#include "support/ReplacedFile.hpp"

namespace tickwell::LTCFile {

namespace {

// The most 3-byte samples whose byte count fits an unsigned 32-bit size field.
constexpr double maxSamples = 1431655765;

void putLE(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t clampedSize(std::int64_t size) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(size, 0, 0xFFFFFFFF));
}

// Values outside these would overflow the sample or size arithmetic.
void requireSane(const Spec& spec) {
    if (!(spec.seconds >= 0 && spec.seconds <= 86400) || spec.sampleRate < 1 || spec.sampleRate > maxSamples ||
        !(spec.dbfs <= 0)) {
        throw std::invalid_argument("LTC file length, sample rate or level out of range");
    }
}

}  // namespace

double maxSeconds(int sampleRate) { return std::floor(maxSamples / sampleRate) - 2; }

std::array<std::uint8_t, 44> wavHeader(std::int64_t samples, int sampleRate) {
    std::array<std::uint8_t, 44> h{};
    auto text = [&](std::size_t at, const char (&chars)[5]) { std::copy(chars, chars + 4, h.begin() + static_cast<std::ptrdiff_t>(at)); };
    const std::int64_t dataBytes = 3 * samples;
    text(0, "RIFF");
    // RIFF chunks start on even offsets: an odd data chunk is followed by a pad byte, which the
    // RIFF size counts and the data size does not.
    putLE(&h[4], clampedSize(dataBytes + dataBytes % 2 + 36), 4);
    text(8, "WAVE");
    text(12, "fmt ");
    putLE(&h[16], 16, 4);
    putLE(&h[20], 1, 2);  // integer PCM
    putLE(&h[22], 1, 2);  // mono
    putLE(&h[24], static_cast<std::uint32_t>(sampleRate), 4);
    putLE(&h[28], static_cast<std::uint32_t>(sampleRate) * 3u, 4);
    putLE(&h[32], 3, 2);   // block align
    putLE(&h[34], 24, 2);  // bits per sample
    text(36, "data");
    putLE(&h[40], clampedSize(dataBytes), 4);
    return h;
}

void write(const Spec& spec, const std::filesystem::path& target, FunctionRef<void(double)> progress,
           FunctionRef<bool()> cancelled) {
    requireSane(spec);
    // Refused before hours of audio are written for nothing; the final rename refuses it too.
    std::error_code ec;
    if (std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::directory) {
        throw std::system_error(EISDIR, std::generic_category(), "replace " + target.string());
    }

    // Dropped unfinished (a failure, a cancel), it removes its temporary file and leaves the
    // target as it was.
    ReplacedFile file(target);
    LTCFileSignal signal(spec);
    const std::int64_t samples = signal.samples();
    file.writeAll(wavHeader(samples, spec.sampleRate));
    // One second of audio, reused for every chunk.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(spec.sampleRate) * LTCFileSignal::bytesPerSample);
    for (std::int64_t done = 0; done < samples;) {
        if (cancelled()) throw Cancelled();
        const std::int64_t count = std::min<std::int64_t>(samples - done, spec.sampleRate);
        const std::span<std::uint8_t> bytes(chunk.data(), static_cast<std::size_t>(count) * LTCFileSignal::bytesPerSample);
        signal.render(bytes);
        file.writeAll(bytes);
        done += count;
        progress(static_cast<double>(done) / static_cast<double>(samples));
    }
    if (samples * LTCFileSignal::bytesPerSample % 2 != 0) file.writeAll(std::array<std::uint8_t, 1>{0});
    file.commit();
}

}  // namespace tickwell::LTCFile
