#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/AudioSystem.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// MIDI messages on their way into JACK's process cycle, each due at a host time: the sender
// queues them from any thread, and every cycle takes those that fall due before its end, each
// at the sample offset of its due time. So messages leave sample-accurately without a sender
// thread. A message timed from our own graph also carries JACK's frame time of its sample, and
// goes out at that sample: exact, where the host time is JACK's estimate of it. Neither side
// allocates, waits or takes a lock.
class MIDISendQueue {
public:
    static constexpr std::size_t capacity = 256;  // messages in flight at most
    static constexpr std::size_t maxMessage = 16;  // bytes of one message at most

    using Write = FunctionRef<void(std::uint32_t offset, std::span<const std::uint8_t> message)>;

    // Queues `message` for host time `due` (0 or a time already past: as soon as possible), or
    // for JACK's frame time `frame` when it has one (`due` is then that sample's host time).
    // False when the message is too long or the queue is full. One sender at a time: callers
    // on several threads serialise their calls with a lock of their own.
    bool push(std::span<const std::uint8_t> message, std::uint64_t due,
              std::optional<std::uint32_t> frame = std::nullopt) noexcept;

    // In the process cycle only: hands each message due before the cycle ends to `write`, in
    // order of due time (equal times in the order queued), at the first sample of the cycle at
    // or after its due time or at its frame; a message already late goes at offset 0. Offsets
    // never decrease within a cycle, as JACK requires.
    void takeDue(const AudioSystem::Cycle& cycle, Write write) noexcept;

    // Drops every message: those timed on a server that went away would look due far ahead, or
    // long past, on the next. Only while no cycle takes from the queue, under the senders' lock.
    void clear() noexcept;

private:
    struct Message {
        std::uint64_t due = 0;
        std::optional<std::uint32_t> frame;
        std::uint8_t size = 0;
        std::array<std::uint8_t, maxMessage> bytes{};
    };

    // Moves what the sender queued into `waiting_`, kept sorted by due time.
    void collect() noexcept;

    // Sender to cycle: a ring with one writer and one reader.
    std::array<Message, capacity> ring_{};
    std::atomic<std::size_t> written_ = 0;
    std::atomic<std::size_t> read_ = 0;
    // The cycle's own: messages received from the ring and not yet due.
    std::array<Message, capacity> waiting_{};
    std::size_t waitingCount_ = 0;
};

}  // namespace tickwell
