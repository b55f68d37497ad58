#pragma once

#include <functional>
#include <map>
#include <string>

namespace tickwell {

// The text fields being edited, each with how to commit what is typed in it, so that an operation
// that must see the typed values first (a save, a mode switch, the quit) can commit them all.
// Owned by the Controller; main thread only.
class RowCommits {
public:
    // `key` is unique among the fields on screen; a field registered again replaces its commit.
    void set(const std::string& key, std::function<void()> commit);
    void remove(const std::string& key);
    // Runs every registered commit, in key order.
    void commitAll() const;
    // The show was replaced: no edit begun in the old one reaches the new one.
    void clear();

private:
    std::map<std::string, std::function<void()>> commits_;
};

}  // namespace tickwell
