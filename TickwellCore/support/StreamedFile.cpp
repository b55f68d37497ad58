#include "support/StreamedFile.hpp"

#include <span>

namespace tickwell {

namespace {

// Large enough that a read costs little beside the decoding of what it brings; small enough
// that a progress bar moves several times a second.
constexpr std::size_t blockSize = 256 * 1024;

std::uint64_t sizeOf(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::file_size(path, ignored);
    return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
}

}  // namespace

StreamedFile::StreamedFile(const std::filesystem::path& path, Progress progress)
    : file_(PosixFile::forReading(path)), progress_(std::move(progress)), block_(blockSize), size_(sizeOf(path)),
      stream_(this) {
    // A failed read is thrown to the reader, not swallowed as an end of the file.
    stream_.exceptions(std::istream::badbit);
}

StreamedFile::int_type StreamedFile::underflow() {
    if (stopped_) return traits_type::eof();
    const std::size_t got = file_.readFully(std::span(reinterpret_cast<std::uint8_t*>(block_.data()), block_.size()));
    if (got == 0) return traits_type::eof();
    read_ += got;
    if (progress_ && !progress_(read_)) {
        stopped_ = true;
        return traits_type::eof();
    }
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(block_.front());
}

}  // namespace tickwell
