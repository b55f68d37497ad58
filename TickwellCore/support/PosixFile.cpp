/*
 * Wraps POSIX descriptor calls, turning reported failures into std::system_error. The constructor
 * opens, writeAll() and readFully() loop over partial transfers, and close() or the destructor
 * gives the descriptor back; an fd_ of -1 means none is held. forReading() joins a non-blocking
 * open, a retry with a deadline and the regular-file check. fail() takes its code from errno, so
 * it has to run before another call can overwrite it.
 */
#include "support/PosixFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace tickwell {

PosixFile::PosixFile(const std::filesystem::path& path, int flags) : path_(path) {
    do {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail("open");
}

PosixFile::~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The -1 left behind keeps the moved-from object's destructor from closing a descriptor that now
// belongs to this one.
PosixFile::PosixFile(PosixFile&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

PosixFile PosixFile::forReading(const std::filesystem::path& path, std::chrono::milliseconds leaseWait) {
    constexpr std::chrono::milliseconds retryEvery{20};
    // The steady clock keeps changes of the system time from stretching or cutting the wait. The
    // deadline is checked after a failed attempt, so even a zero `leaseWait` tries once.
    const auto deadline = std::chrono::steady_clock::now() + leaseWait;
    for (;;) {
        try {
            PosixFile file(path, O_RDONLY | O_NONBLOCK);
            file.requireRegularFile();
            return file;
        } catch (const std::system_error& failure) {
            // EWOULDBLOCK from open is a lease being broken: its holder was told, and a well-behaved
            // one lets go within moments.
            if (failure.code() != std::errc::operation_would_block || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(retryEvery);
    }
}

void PosixFile::writeAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        // If write takes 60 of 100 bytes, the span shrinks to the last 40 and the loop goes on.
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
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

void PosixFile::requireRegularFile() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("stat");
    if (!S_ISREG(status.st_mode)) {
        // fstat succeeded, so errno holds no reason for the refusal; fail() needs one set here.
        errno = EINVAL;
        fail("not a regular file:");
    }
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
    // fd_ is cleared before closing, so even when fail() throws, neither the destructor nor a
    // second close() touches a number the system may have given to another file.
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports an error; it is never retried.
    if (::close(fd) != 0 && errno != EINTR) fail("close");
}

void PosixFile::fail(const char* what) const {
    throw std::system_error(errno, std::generic_category(), std::string(what) + " " + path_.string());
}

}  // namespace tickwell
