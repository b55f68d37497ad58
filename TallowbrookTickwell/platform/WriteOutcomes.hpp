#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace tickwell {

// The newest outcome of each file's writes: recorded by the files' writers on their threads,
// read by the Controller's poll to warn while stored state cannot be written. Thread-safe.
class WriteOutcomes {
public:
    using Failure = std::pair<std::filesystem::path, std::error_code>;

    // `error` empty: the newest write of `file` reached the disk. True when the file's state
    // changed (it began to fail, failed otherwise, or was written again).
    bool record(const std::filesystem::path& file, std::error_code error);
    // The files whose newest write failed, by path.
    std::vector<Failure> failures() const;
    bool failing(const std::filesystem::path& file) const;

private:
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::error_code> failed_;
};

}  // namespace tickwell
