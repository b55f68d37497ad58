#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ltcfile/LTCFileCheck.hpp"
#include "ltcfile/LTCFileSpec.hpp"
#include "support/FunctionRef.hpp"
#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

// LTC WAV files: writing them, reading them back, and the checks on the rows of the file list.
// No state, no threads: everything runs on the caller's thread.
namespace tickwell::LTCFile {

// Thrown by `write` and `verify` when their `cancelled` callback answers true.
struct Cancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

// The longest file, in seconds, whose 24-bit byte count still fits the header's 32-bit sizes
// (with two seconds to spare).
double maxSeconds(int sampleRate);

// The 44-byte header of a mono 24-bit PCM file of `samples` samples; sizes clamp at 0xFFFFFFFF.
// The RIFF size counts the pad byte that follows data of an odd length.
std::array<std::uint8_t, 44> wavHeader(std::int64_t samples, int sampleRate);

// Writes the file for `spec` at `target` as a ReplacedFile, which replaces the target only once
// complete and keeps its permissions; on any failure or cancellation the temporary file is
// removed and the target left as it was. A directory at `target` is refused. `progress` gets the
// fraction written after each second of audio, `cancelled` is asked before each. Throws
// `Cancelled` or std::system_error. The spec must be sane: positive finite length, sample rate
// 1...1431655765, level at or below 0 dBFS.
void write(const Spec& spec, const std::filesystem::path& target, FunctionRef<void(double)> progress,
           FunctionRef<bool()> cancelled);

// Decodes the file written for `spec` with the program's own LTC decoder, one second at a time,
// and tells whether it carries the Spec's frames in sequence: at most one frame missing at each
// end, none between, no damaged word. Throws `Cancelled` or std::system_error (open, read).
Check verify(const Spec& spec, const std::filesystem::path& file, FunctionRef<bool()> cancelled);

// A start time that exists at `rate` (drop frame has no frames 0 and 1 at most minute starts).
bool isValid(const Timecode& tc, FrameRate rate);

// Start and length in seconds of one file; a span past midnight continues at 00:00:00:00.
struct Span {
    double start = 0;
    double length = 0;
};

// Indices of the spans that overlap another; touching ends do not overlap.
std::set<std::size_t> overlapping(const std::vector<Span>& spans);

// The first full or half hour (01:00 ... 00:00, then 01:30 ... 00:30) where a file of `length`
// seconds overlaps none of `spans`.
std::optional<double> nextFreeStart(const std::vector<Span>& spans, double length);

// "<name> LTC hh-mm-ss-ff <rate>fps.wav" for a row. The name loses path separators (to "-") and
// control characters and is cut to fit one directory entry with four bytes to spare; an
// unreadable start gives 00-00-00-00.
std::string fileName(std::string_view name, std::string_view start, FrameRate rate);

}  // namespace tickwell::LTCFile
