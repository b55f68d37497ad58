/*
 * Owns one POSIX file descriptor from opening to closing and turns failed system calls into
 * std::system_error with errno and the path. Reads and writes loop over short transfers and signal
 * interruptions.
 */
#include "ltcfile/PosixFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tickwell {

PosixFile::PosixFile(const std::filesystem::path& path, int flags) : path_(path) {
    do {
        // The mode matters only when the flags create a file, and the umask narrows it.
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail("open");
}

PosixFile::~PosixFile() {
    // An error is dropped here because a destructor must not throw; calling close first reports
    // it.
    if (fd_ >= 0) ::close(fd_);
}

void PosixFile::writeAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

std::size_t PosixFile::readFully(std::span<std::uint8_t> bytes) {
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t n = ::read(fd_, bytes.data() + total, bytes.size() - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("read");
        }
        // End of file: the caller gets a count below the buffer size, or 0 when nothing was left.
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

void PosixFile::requireRegularFile() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("stat");
    if (!S_ISREG(status.st_mode)) {
        // fstat succeeded and set no error, so fail needs one supplied.
        errno = EINVAL;
        fail("not a regular file:");
    }
    // O_NONBLOCK can keep an open from waiting on a FIFO; a regular file no longer needs it.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail("fcntl");
}

void PosixFile::setPermissions(mode_t mode) {
    if (::fchmod(fd_, mode & 07777) != 0) fail("chmod");
}

void PosixFile::sync() {
    if (::fsync(fd_) != 0) fail("sync");
}

void PosixFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Cleared first so the destructor cannot close the number again after it has been reused for
    // another file.
    fd_ = -1;
    // Linux releases the descriptor even when close reports an error; it is never retried.
    if (::close(fd) != 0 && errno != EINTR) fail("close");
}

void PosixFile::fail(const char* what) const {
    throw std::system_error(errno, std::generic_category(), std::string(what) + " " + path_.string());
}

}  // namespace tickwell
