/*
 * Turns a short description and a sample function into an audio file, so that a test knows what it
 * should read back. The broadcast chunk is set before the audio, then the samples follow in blocks
 * of interleaved floats, which libsndfile converts to the chosen format.
 */
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tickwell::testkit {

// Audio files made with libsndfile, an implementation independent of the program's reader.
struct WavSpec {
    int rate = 48000;
    int channels = 1;
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    sf_count_t frames = 0;
    std::optional<std::uint64_t> timeReference = std::nullopt;  // in samples, written as a "bext" chunk
};

// Writes a file with libsndfile; `sample(frame, channel)` gives each sample.
inline void writeWav(const std::filesystem::path& path, const WavSpec& spec,
                     const std::function<float(sf_count_t, int)>& sample = [](sf_count_t, int) { return 0.0f; }) {
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for a
    // fatal failure.
    SF_INFO info{};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = spec.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    if (spec.timeReference) {
        SF_BROADCAST_INFO bext{};
        std::strncpy(bext.description, "Tickwell test", sizeof bext.description);
        // The 64-bit position is split into two halves: 2^32 + 5 gives low 5 and high 1.
        bext.time_reference_low = static_cast<std::uint32_t>(*spec.timeReference);
        bext.time_reference_high = static_cast<std::uint32_t>(*spec.timeReference >> 32);
        ASSERT_EQ(sf_command(file, SFC_SET_BROADCAST_INFO, &bext, sizeof bext), SF_TRUE);
    }
    std::vector<float> block;
    // Writing in blocks bounds the memory: 100000 frames go out as 65536 and then 34464, and 0
    // frames write no audio.
    for (sf_count_t at = 0; at < spec.frames; at += 65536) {
        const sf_count_t count = std::min<sf_count_t>(65536, spec.frames - at);
        block.resize(static_cast<std::size_t>(count * spec.channels));
        for (sf_count_t f = 0; f < count; ++f) {
            for (int c = 0; c < spec.channels; ++c) block[static_cast<std::size_t>(f * spec.channels + c)] = sample(at + f, c);
        }
        ASSERT_EQ(sf_writef_float(file, block.data(), count), count);
    }
    sf_close(file);
}

}  // namespace tickwell::testkit
