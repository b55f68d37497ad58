#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <streambuf>
#include <vector>

#include "support/PosixFile.hpp"

namespace tickwell {

// A regular file read as a stream, one block at a time, for a reader that decodes as it reads:
// the file is never held whole. After each block `progress` is told how many bytes were read so
// far; a false answer ends the stream there, as if the file had ended, so the reader stops at
// its next read. Opened as PosixFile::forReading opens (no wait for a FIFO's writer or for long
// for a lease); a file that cannot be opened or read throws std::system_error. Any thread; one
// reader at a time.
class StreamedFile : private std::streambuf {
public:
    using Progress = std::function<bool(std::uint64_t bytesRead)>;

    explicit StreamedFile(const std::filesystem::path& path, Progress progress = {});
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    std::istream& stream() { return stream_; }
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    // The progress answered false.
    bool stopped() const { return stopped_; }

private:
    int_type underflow() override;

    PosixFile file_;
    Progress progress_;
    std::vector<char> block_;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
    bool stopped_ = false;
    std::istream stream_;
};

}  // namespace tickwell
