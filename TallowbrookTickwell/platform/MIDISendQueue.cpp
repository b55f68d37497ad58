#include "platform/MIDISendQueue.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell {

namespace {

constexpr double nanosPerSecond = 1e9;  // host ticks are nanoseconds

}  // namespace

bool MIDISendQueue::push(std::span<const std::uint8_t> message, std::uint64_t due, std::optional<std::uint32_t> frame) noexcept {
    if (message.size() > maxMessage) return false;
    const std::size_t written = written_.load(std::memory_order_relaxed);
    if (written - read_.load(std::memory_order_acquire) == capacity) return false;
    Message& slot = ring_[written % capacity];
    slot.due = due;
    slot.frame = frame;
    slot.size = static_cast<std::uint8_t>(message.size());
    std::copy(message.begin(), message.end(), slot.bytes.begin());
    written_.store(written + 1, std::memory_order_release);
    return true;
}

void MIDISendQueue::collect() noexcept {
    const std::size_t written = written_.load(std::memory_order_acquire);
    std::size_t read = read_.load(std::memory_order_relaxed);
    // What does not fit stays in the ring for a later cycle.
    for (; read != written && waitingCount_ < capacity; ++read) {
        const Message& arrived = ring_[read % capacity];
        // After every waiting message due at the same time or earlier.
        const auto end = waiting_.begin() + static_cast<std::ptrdiff_t>(waitingCount_);
        const auto at = std::upper_bound(waiting_.begin(), end, arrived.due,
                                         [](std::uint64_t due, const Message& m) { return due < m.due; });
        std::move_backward(at, end, end + 1);
        *at = arrived;
        ++waitingCount_;
    }
    read_.store(read, std::memory_order_release);
}

namespace {

// Samples from the cycle's first to the message's; 0 when it is already late.
double offsetIn(const AudioSystem::Cycle& cycle, std::uint64_t due, std::optional<std::uint32_t> frame) noexcept {
    // Frame times wrap around: the distance between two is their difference taken as signed.
    if (frame) return std::max(0.0, static_cast<double>(static_cast<std::int32_t>(*frame - cycle.frameTime)));
    if (due <= cycle.hostFirst) return 0.0;
    return std::ceil(static_cast<double>(due - cycle.hostFirst) * cycle.sampleRate / nanosPerSecond);
}

}  // namespace

void MIDISendQueue::takeDue(const AudioSystem::Cycle& cycle, Write write) noexcept {
    collect();
    std::size_t taken = 0;
    double last = 0;
    for (; taken < waitingCount_; ++taken) {
        const Message& m = waiting_[taken];
        // Held in host-time order: one placed by its frame may sit a sample or so before the
        // message ahead of it, and then goes with that one.
        const double offset = std::max(last, offsetIn(cycle, m.due, m.frame));
        if (offset >= cycle.frames) break;
        write(static_cast<std::uint32_t>(offset), std::span<const std::uint8_t>(m.bytes.data(), m.size));
        last = offset;
    }
    std::move(waiting_.begin() + static_cast<std::ptrdiff_t>(taken),
              waiting_.begin() + static_cast<std::ptrdiff_t>(waitingCount_), waiting_.begin());
    waitingCount_ -= taken;
}

void MIDISendQueue::clear() noexcept {
    read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
    waitingCount_ = 0;
}

}  // namespace tickwell
