/*
 * Numbers the writes from 1 upwards; a queued one runs only if its number is still the newest when
 * its turn comes.
 */
#include "platform/SerialWriter.hpp"

#include <algorithm>

namespace tickwell {

void SerialWriter::write(Write write) {
    const std::uint64_t generation = latest_.fetch_add(1) + 1;
    queue_.async([this, generation, write = std::move(write)] {
        // A newer write waits behind this one: it carries what this one would have written.
        if (latest_.load() != generation) return;
        write();
        written(generation);
    });
}

void SerialWriter::writeNow(FunctionRef<void()> write) {
    const std::uint64_t generation = latest_.fetch_add(1) + 1;
    // The new number already makes waiting writes give way, so this empty task only waits out the
    // one in progress.
    queue_.sync([] {});
    write();
    written(generation);
}

void SerialWriter::finish() {
    const std::uint64_t target = latest_.load();
    std::unique_lock lock(doneMutex_);
    doneSignal_.wait(lock, [&] { return done_ >= target; });
}

void SerialWriter::written(std::uint64_t generation) {
    {
        std::lock_guard guard(doneMutex_);
        // A newer queued write may report before a writeNow() does, so the number must never step
        // back.
        done_ = std::max(done_, generation);
    }
    doneSignal_.notify_all();
}

}  // namespace tickwell
