/*
 * Keeps one commit per field key and runs them all on request, with each call asserted to be on
 * the main thread.
 */
#include "app/controller/RowCommits.hpp"

#include <cassert>

#include "platform/MainQueue.hpp"

namespace tickwell {

void RowCommits::set(const std::string& key, std::function<void()> commit) {
    assert(MainQueue::isCurrent());
    commits_[key] = std::move(commit);
}

void RowCommits::remove(const std::string& key) {
    assert(MainQueue::isCurrent());
    commits_.erase(key);
}

void RowCommits::commitAll() const {
    assert(MainQueue::isCurrent());
    // A commit may end its own field's editing and unregister it.
    const std::map<std::string, std::function<void()>> commits = commits_;
    // The loop walks the copy, so a commit that calls set() or remove() cannot invalidate its
    // iterators.
    for (const auto& [key, commit] : commits) commit();
}

void RowCommits::clear() {
    assert(MainQueue::isCurrent());
    commits_.clear();
}

}  // namespace tickwell
