#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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

private:
    std::atomic<std::uint64_t> latest_ = 0;  // the generation of the newest write handed over
    SerialQueue queue_;                      // declared last: drained before `latest_` goes
};

}  // namespace tickwell
