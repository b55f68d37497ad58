#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/SerialQueue.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// The one writer of one stored thing (a file, a group of stored keys): writes run on a thread of
// its own in the order they were handed over, and only the newest counts. A write handed over
// while an older one still waits makes the older one give way, so a slow write can never land
// after a newer one, and a burst of changes costs one write, not one per change. Each write must
// carry its own copy of what it writes.
//
// Any thread may hand writes over. Destroying the writer runs the newest write still waiting.
class SerialWriter {
public:
    using Write = std::function<void()>;

    explicit SerialWriter(std::string label) : queue_(std::move(label)) {}
    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    // Queues `write`; every write handed over before it and not yet begun is dropped.
    void write(Write write);
    // For the quit path: drops the writes not yet begun, waits for the one in progress, then runs
    // `write` on the calling thread before returning.
    void writeNow(FunctionRef<void()> write);
    // Returns once the newest write handed over so far, or one newer still, has run (the older
    // ones gave way to it). Any thread, but not from inside a write.
    void finish();

private:
    void written(std::uint64_t generation);

    std::atomic<std::uint64_t> latest_ = 0;  // the generation of the newest write handed over
    std::mutex doneMutex_;
    std::condition_variable doneSignal_;
    std::uint64_t done_ = 0;  // the generation of the newest write run; guarded by doneMutex_
    SerialQueue queue_;       // declared last: drained before the rest goes
};

}  // namespace tickwell
