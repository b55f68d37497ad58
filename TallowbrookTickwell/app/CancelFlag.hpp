#pragma once

#include <mutex>

namespace tickwell {

// A cancel request of one LTC file creation run: set on the main thread, read by the run's
// task, always under its own lock. Each run gets a new flag, so an old request never stops a
// later run.
class CancelFlag {
public:
    bool isSet() const {
        std::lock_guard lock(lock_);
        return v_;
    }
    void set() {
        std::lock_guard lock(lock_);
        v_ = true;
    }

private:
    mutable std::mutex lock_;
    bool v_ = false;
};

}  // namespace tickwell
