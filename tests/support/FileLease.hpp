#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tickwell::testkit {

// A write lease on a file, as a file server holds one for a client (Samba's oplocks are leases):
// a plain open of the file elsewhere waits until the holder lets go, or for the system's lease
// break time (45 s by default). The system tells the holder with SIGIO, which this process
// ignores. Where no lease can be taken, available() is false and says why, for GTEST_SKIP.
class FileLease {
public:
    explicit FileLease(const std::filesystem::path& file) {
        std::signal(SIGIO, SIG_IGN);
        int breakTime = 0;
        std::ifstream("/proc/sys/fs/lease-break-time") >> breakTime;
        // The system must hold an open far longer than a reader may wait.
        if (breakTime < 10) {
            why_ = "the system breaks leases after " + std::to_string(breakTime) + " s";
            return;
        }
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0) {
            why_ = std::string("no lease could be taken: ") + std::strerror(errno);
            return;
        }
        held_ = true;
    }
    ~FileLease() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLease(const FileLease&) = delete;
    FileLease& operator=(const FileLease&) = delete;

    bool available() const { return held_; }
    const std::string& why() const { return why_; }

    // Whether an open elsewhere has asked the holder to let go.
    bool breakAsked() const { return ::fcntl(fd_, F_GETLEASE) != F_WRLCK; }
    void letGo() { ::fcntl(fd_, F_SETLEASE, F_UNLCK); }

    // Lets go, on a thread of its own, as soon as an open asks: a holder that answers at once.
    std::jthread letGoWhenAsked() {
        return std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested() && !breakAsked()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            letGo();
        });
    }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string why_;
};

}  // namespace tickwell::testkit
