#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/NamedThread.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// Runs tasks one at a time, in deadline order (first come first served at equal deadlines), on
// one thread named after the queue. Destroying the queue runs the tasks already due, drops the
// delayed tasks, the timers and the doorbells' rings, and joins the thread.
//
// async(), asyncAfter() and sync() allocate and take the queue's lock; a doorbell is what a
// real-time thread uses instead.
class SerialQueue {
    struct Wake;

public:
    using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the host clock
    using Task = std::function<void()>;

    // A repeating timer; cancelled by cancel() or when the handle goes away.
    class Timer {
    public:
        Timer() = default;
        Timer(Timer&&) noexcept = default;
        Timer& operator=(Timer&& other) noexcept;
        ~Timer() { cancel(); }

        // No run starts after this returns; when called from another thread than the queue's,
        // a run in progress has also finished.
        void cancel();

    private:
        friend class SerialQueue;
        struct State;
        Timer(std::weak_ptr<void> queue, std::shared_ptr<State> state);
        std::weak_ptr<void> queue_;
        std::shared_ptr<State> state_;
    };

    // A task that any thread, a real-time one included, may have run on the queue: ring() neither
    // allocates nor locks nor waits. The task runs once soon after a ring, before the queue's
    // other work; rings that come before it runs are answered by that one run. Destroying or
    // cancelling the doorbell works as for a timer.
    class Doorbell {
    public:
        Doorbell() = default;
        Doorbell(Doorbell&&) noexcept = default;
        Doorbell& operator=(Doorbell&& other) noexcept;
        ~Doorbell() { cancel(); }

        void ring() const noexcept;
        // No run starts after this returns; when called from another thread than the queue's,
        // a run in progress has also finished.
        void cancel();

    private:
        friend class SerialQueue;
        struct State;
        Doorbell(std::weak_ptr<void> queue, std::shared_ptr<Wake> wake, std::shared_ptr<State> state);
        std::weak_ptr<void> queue_;
        std::shared_ptr<Wake> wake_;  // kept, so that a late ring finds it
        std::shared_ptr<State> state_;
    };

    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return thread_.label(); }

    void async(Task task);
    void asyncAfter(Clock::duration delay, Task task);

    // Runs `task` on the queue and waits for it; runs it at once when called from the queue.
    void sync(FunctionRef<void()> task);

    // Runs `task` every `interval`, the first time one interval from now. A run that comes late
    // does not make later runs bunch up.
    [[nodiscard]] Timer every(Clock::duration interval, Task task);
    // Makes a doorbell that runs `task` on this queue.
    [[nodiscard]] Doorbell doorbell(Task task);

    // True on the queue's own thread.
    bool isCurrent() const;

private:
    struct State;
    void run(std::stop_token stop);

    std::shared_ptr<State> state_;
    NamedThread thread_;
};

}  // namespace tickwell
