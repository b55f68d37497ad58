#pragma once

#include <memory>

#include "scenes/SceneCue.hpp"

namespace tickwell {

class SceneScheduler;

// A firing handed out by the scene scheduler: a shared, read-only view of one entry of the
// scheduler's firing list (or of a row it was told was sent). Copying one never copies the row,
// so firings can pass through the real-time path. Empty means "none".
class SceneFiring {
public:
    SceneFiring() = default;

    explicit operator bool() const noexcept { return cue_ != nullptr; }
    const SceneCue& operator*() const noexcept { return *cue_; }
    const SceneCue* operator->() const noexcept { return cue_.get(); }

    // By value: two firings are equal when both are none or their rows are equal.
    friend bool operator==(const SceneFiring& a, const SceneFiring& b) {
        if (a.cue_ == b.cue_) return true;
        return a.cue_ && b.cue_ && *a.cue_ == *b.cue_;
    }

private:
    friend class SceneScheduler;
    explicit SceneFiring(std::shared_ptr<const SceneCue> cue) noexcept : cue_(std::move(cue)) {}

    std::shared_ptr<const SceneCue> cue_;
};

}  // namespace tickwell
