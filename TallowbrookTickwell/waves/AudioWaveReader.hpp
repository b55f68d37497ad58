#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FunctionRef.hpp"
#include "waves/AudioWave.hpp"

// Audio files as waveforms: one level byte for every 20 ms of the file, from the loudest sample
// of all its channels, placed at the file's broadcast-wave time or at a given start.
namespace tickwell::AudioWaveReader {

// Thrown by the import form when its `cancelled` callback answers true.
struct Cancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

// A file that cannot be opened as audio or fails part-way; the text is the audio library's.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The import form, run on a background thread: asks `cancelled` before every buffer of 80 s of
// audio (less where the file's channels would make it larger than 32 MB) and reports the fraction read to `progress` (on this thread, at most once per 1 %).
// With `useBWF`, the file's broadcast-wave time, when it has one, replaces `start`. Throws
// `Cancelled` or `Failure`.
AudioWave read(const std::filesystem::path& file, bool useBWF, double start, FunctionRef<bool()> cancelled,
               FunctionRef<void(double)> progress);

// The same without cancel and progress.
AudioWave read(const std::filesystem::path& file, bool useBWF, double start);

// The file name extensions (lower case, without the dot) of every format the reader opens.
std::vector<std::string> extensions();

// The time of day in seconds (0 ≤ s < 86400) of the file's broadcast-wave time reference; none
// for a file that is no audio file or holds no usable reference.
std::optional<double> timeReference(const std::filesystem::path& file);

}  // namespace tickwell::AudioWaveReader
