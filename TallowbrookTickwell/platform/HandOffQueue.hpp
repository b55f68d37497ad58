#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tickwell {

// Values handed from any number of threads to one consumer through a ring of fixed size made at
// construction: push() and pop() neither allocate nor lock nor wait, so a real-time thread may
// hand over (D. Vyukov's bounded queue: each cell says by its sequence number whose turn it is).
// A full queue refuses the value; what the refusal means is the owner's decision.
//
// pop() resets the cell it empties, so that whatever a value holds is let go of on the consumer's
// thread: a producer assigning into a cell never frees. T must be default-constructible and
// movable without allocating.
template <class T, std::size_t Capacity>
class HandOffQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);

public:
    static constexpr std::size_t capacity = Capacity;

    HandOffQueue() : cells_(std::make_unique<Cell[]>(Capacity)) {
        for (std::size_t i = 0; i < Capacity; ++i) cells_[i].sequence.store(i, std::memory_order_relaxed);
    }
    HandOffQueue(const HandOffQueue&) = delete;
    HandOffQueue& operator=(const HandOffQueue&) = delete;

    // False, with `value` left as it was, when the queue is full. Any thread.
    bool push(T&& value) noexcept {
        std::size_t position = enqueue_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & mask];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto lead = static_cast<std::intptr_t>(sequence) - static_cast<std::intptr_t>(position);
            if (lead == 0) {
                if (enqueue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    cell.value = std::move(value);
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (lead < 0) {
                return false;
            } else {
                position = enqueue_.load(std::memory_order_relaxed);
            }
        }
    }
    bool push(const T& value) noexcept(std::is_nothrow_copy_constructible_v<T>) {
        T copy = value;
        return push(std::move(copy));
    }

    // The oldest value; none when the queue is empty. One consumer at a time.
    std::optional<T> pop() noexcept {
        std::size_t position = dequeue_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & mask];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto lead = static_cast<std::intptr_t>(sequence) - static_cast<std::intptr_t>(position + 1);
            if (lead == 0) {
                if (dequeue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    std::optional<T> value(std::move(cell.value));
                    cell.value = T{};
                    cell.sequence.store(position + Capacity, std::memory_order_release);
                    return value;
                }
            } else if (lead < 0) {
                return std::nullopt;
            } else {
                position = dequeue_.load(std::memory_order_relaxed);
            }
        }
    }

private:
    static constexpr std::size_t mask = Capacity - 1;

    struct Cell {
        std::atomic<std::size_t> sequence;
        T value{};
    };

    std::unique_ptr<Cell[]> cells_;
    // Apart, so that producers and the consumer do not share a cache line.
    static constexpr std::size_t cacheLine = 64;
    alignas(cacheLine) std::atomic<std::size_t> enqueue_ = 0;
    alignas(cacheLine) std::atomic<std::size_t> dequeue_ = 0;
};

}  // namespace tickwell
