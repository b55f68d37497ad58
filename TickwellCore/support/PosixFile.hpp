#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <sys/types.h>

namespace tickwell {

// An open file descriptor, closed (errors ignored) when dropped. Every failure throws
// std::system_error with errno and the path.
class PosixFile {
public:
    // open(2) with `flags`; new files get mode 0666 less the umask.
    PosixFile(const std::filesystem::path& path, int flags);
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // A regular file to read that another program may hold (one the engineer picked), opened
    // without waiting: neither for a FIFO's writer nor for another program's lease, which would
    // hold a plain open for most of a minute. The open tells the lease's holder to let go and is
    // tried again for up to `leaseWait`; then the lease's EWOULDBLOCK is thrown. Anything but a
    // regular file: EINVAL.
    static PosixFile forReading(const std::filesystem::path& path,
                                std::chrono::milliseconds leaseWait = std::chrono::milliseconds(1000));

    // Writes all of `bytes`, across short writes and interruptions.
    void writeAll(std::span<const std::uint8_t> bytes);
    // Reads until `bytes` is full or the file ends; returns the count read.
    std::size_t readFully(std::span<std::uint8_t> bytes);
    // For a file opened with O_NONBLOCK (so that opening a FIFO does not wait for a writer):
    // refuses anything but a regular file (EINVAL), then reads and writes block again.
    void requireRegularFile();
    // fchmod(2): the permission bits `mode & 07777`.
    void setPermissions(mode_t mode);
    // fsync(2): what was written is on the disk.
    void sync();
    // Closes now, so that a failure to close (a late write error) is reported.
    void close();

private:
    [[noreturn]] void fail(const char* what) const;

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace tickwell
