#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "support/PosixFile.hpp"

namespace tickwell {

// A file written whole: the bytes go to a temporary file beside the target, which replaces the
// target in one rename when committed. A reader, or a crash half-way, never sees half a file; a
// failure or a drop before commit() leaves the target as it was and removes the temporary file.
//
// A replaced target keeps its permission bits; a new one gets 0666 less the umask. Temporary
// files are hidden and say whose they are (".<name>.tickwell-<pid>-<number>"); the ones of the
// same target left by a process that is gone (killed mid-write) are removed when the target is
// next written. Each target has one writer at a time in this process.
//
// Every failure throws std::system_error with errno and the path.
class ReplacedFile {
public:
    explicit ReplacedFile(std::filesystem::path target);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    void writeAll(std::span<const std::uint8_t> bytes);
    // Flushes to the disk and renames over the target.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    PosixFile file_;
    bool committed_ = false;
};

}  // namespace tickwell
