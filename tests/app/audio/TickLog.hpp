#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/AudioInput.hpp"
#include "platform/HostClock.hpp"

namespace tickwell::testkit {

// On a loaded machine the dummy JACK server now and then misses a process cycle of a client, and
// the audio of that cycle is lost as it would be on a sound card. Checks over a run of ticks or
// frames allow this many such losses; a fault in the code shows on nearly every tick or frame.
constexpr int glitchBudget = 2;

// Collects the ticks an AudioInput hands out on its IO thread, with the host time of each
// tick's start and the host time at which it arrived. Lock-free, so that a reading test never
// holds up the IO thread.
class TickLog {
public:
    struct Entry {
        FrameTick tick;
        std::uint64_t startHost = 0;  // the tick's clock at its startSample
        std::uint64_t arrived = 0;    // the host clock when the tick was handed out
        SampleClock clock;            // the clock the tick came with
    };

    AudioInput::Tick recorder() {
        return [this](const FrameTick& tick, const SampleClock& clock) {
            const std::size_t n = count_.load(std::memory_order_relaxed);
            if (n == entries_.size()) return;
            entries_[n] = {tick, clock(tick.startSample), HostClock::now(), clock};
            count_.store(n + 1, std::memory_order_release);
        };
    }

    std::size_t size() const { return count_.load(std::memory_order_acquire); }

    std::vector<Entry> entries() const { return {entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(size())}; }

    // Only while no input runs.
    void clear() { count_.store(0, std::memory_order_release); }

    // Ticks after the first whose label does not follow the one before, or that restart.
    static int outOfSequence(const std::vector<Entry>& entries) {
        int count = 0;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const FrameTick& tick = entries[i].tick;
            if (tick.tc != entries[i - 1].tick.tc.next(tick.rate) || tick.restart) ++count;
        }
        return count;
    }

private:
    std::array<Entry, 4096> entries_{};
    std::atomic<std::size_t> count_ = 0;
};

}  // namespace tickwell::testkit
