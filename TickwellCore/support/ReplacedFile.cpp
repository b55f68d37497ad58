#include "support/ReplacedFile.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace tickwell {

namespace {

constexpr int openAttempts = 100;

// Bytes of the target's name kept in a temporary name, so that it still fits one directory
// entry (255 bytes) with the rest. Targets that share those bytes share the prefix, which only
// ever removes files whose writer is gone.
constexpr std::size_t nameBytes = 200;

// ".<name>.tickwell-": the start of every temporary name of `target`.
std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string().substr(0, nameBytes);
    prefix += ".tickwell-";
    return prefix;
}

// The process that wrote a temporary file is gone, or is this one, whose one writer of the target
// is here now: the file can never be renamed into place.
bool isStale(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || end == name.data() + name.size() || *end != '-' || pid <= 0) return false;
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    std::filesystem::directory_iterator entry(target.parent_path().empty() ? "." : target.parent_path(), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (!isStale(entry->path().filename().string(), prefix)) continue;
        std::error_code ignored;
        std::filesystem::remove(entry->path(), ignored);
    }
}

// Beside the target, so that the rename stays within one file system. Created new (O_EXCL): an
// existing file is never written through.
PosixFile openTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    removeStaleTemporaries(target);
    thread_local std::mt19937 random{std::random_device{}()};
    const std::string stem = temporaryPrefix(target) + std::to_string(::getpid()) + "-";
    for (int attempt = 1;; ++attempt) {
        temporary = target.parent_path() / (stem + std::to_string(random()));
        try {
            return PosixFile(temporary, O_WRONLY | O_CREAT | O_EXCL);
        } catch (const std::system_error& failure) {
            if (failure.code() != std::errc::file_exists || attempt == openAttempts) throw;
        }
    }
}

}  // namespace

ReplacedFile::ReplacedFile(std::filesystem::path target)
    : target_(std::move(target)), file_(openTemporary(target_, temporary_)) {
    try {
        struct stat old {};
        if (::stat(target_.c_str(), &old) == 0) file_.setPermissions(old.st_mode);
    } catch (...) {
        ::unlink(temporary_.c_str());
        throw;
    }
}

ReplacedFile::~ReplacedFile() {
    if (!committed_) ::unlink(temporary_.c_str());
}

void ReplacedFile::writeAll(std::span<const std::uint8_t> bytes) { file_.writeAll(bytes); }

void ReplacedFile::commit() {
    file_.sync();
    file_.close();
    // rename(2) replaces an older file in one step: it stays whole until the new one is.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "rename to " + target_.string());
    }
    committed_ = true;
}

}  // namespace tickwell
