#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "TempDir.hpp"

namespace tickwell::testkit {

// A tmpfs of `bytes` mounted on a fresh folder, to fill a disk for real; unmounted when dropped.
// Mounting needs root: elsewhere available() is false and says why, for GTEST_SKIP.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes) {
        if (::geteuid() != 0) {
            why_ = "mounting a small file system needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tickwell-test", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool available() const { return mounted_; }
    // Remounts it read-only: every write fails, for root too. False when it could not be.
    bool makeReadOnly() {
        return mounted_ && ::mount("tickwell-test", dir_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                                   nullptr) == 0;
    }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace tickwell::testkit
