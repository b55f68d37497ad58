/*
 * Holds an entry for a path only while its newest recorded write failed, so a success erases the
 * entry.
 */
#include "platform/WriteOutcomes.hpp"

namespace tickwell {

bool WriteOutcomes::record(const std::filesystem::path& file, std::error_code error) {
    std::lock_guard guard(mutex_);
    const auto found = failed_.find(file);
    // Copied before the map changes. The same error twice returns false the second time; the
    // success after it returns true.
    const std::error_code before = found == failed_.end() ? std::error_code{} : found->second;
    if (error) {
        failed_[file] = error;
    } else if (found != failed_.end()) {
        failed_.erase(found);
    }
    return error != before;
}

std::vector<WriteOutcomes::Failure> WriteOutcomes::failures() const {
    std::lock_guard guard(mutex_);
    return {failed_.begin(), failed_.end()};
}

bool WriteOutcomes::failing(const std::filesystem::path& file) const {
    std::lock_guard guard(mutex_);
    return failed_.contains(file);
}

}  // namespace tickwell
