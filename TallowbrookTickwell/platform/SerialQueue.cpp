#include "platform/SerialQueue.hpp"

#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tickwell {

// Wakes the queue's thread. A semaphore, not a condition variable: a post from a thread that
// holds no lock is never lost, and sem_post neither allocates nor locks (it is
// async-signal-safe), so a real-time thread may post. Posts that come while one is pending are
// answered by that one wake.
struct SerialQueue::Wake {
    sem_t semaphore{};
    std::atomic<bool> pending = false;

    Wake() { sem_init(&semaphore, 0, 0); }
    ~Wake() { sem_destroy(&semaphore); }
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;

    void post() noexcept {
        if (!pending.exchange(true, std::memory_order_acq_rel)) sem_post(&semaphore);
    }
    // Until a post, or until `until` when given. Afterwards a new post wakes again: the caller
    // looks for work only after this returns.
    void wait(std::optional<Clock::time_point> until) {
        if (until) {
            // steady_clock is CLOCK_MONOTONIC.
            const auto since = until->time_since_epoch();
            const auto whole = std::chrono::duration_cast<std::chrono::seconds>(since);
            const timespec deadline{static_cast<std::time_t>(whole.count()),
                                    static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - whole).count())};
            while (sem_clockwait(&semaphore, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR) {
            }
        } else {
            while (sem_wait(&semaphore) != 0 && errno == EINTR) {
            }
        }
        pending.store(false, std::memory_order_release);
    }
};

struct SerialQueue::Doorbell::State {
    Task task;
    std::atomic<bool> rung = false;
    bool running = false;  // guarded by the queue's mutex
};

struct SerialQueue::Timer::State {
    Clock::duration interval;
    Task task;
    bool cancelled = false;  // guarded by the queue's mutex
    bool running = false;    // guarded by the queue's mutex
};

struct SerialQueue::State {
    std::mutex mutex;
    const std::shared_ptr<Wake> wake = std::make_shared<Wake>();  // new work, a ring or shutdown
    std::condition_variable runIdle;  // a timer's or a doorbell's run finished
    // Ordered by deadline, then by arrival.
    struct Entry {
        Task task;
        std::shared_ptr<Timer::State> timer;
    };
    std::multimap<Clock::time_point, Entry> entries;
    std::vector<std::shared_ptr<Doorbell::State>> doorbells;
    std::thread::id thread;
    bool stopping = false;

    void add(Clock::time_point when, Entry entry) {
        {
            std::lock_guard guard(mutex);
            if (stopping) return;
            entries.emplace(when, std::move(entry));
        }
        wake->post();
    }

    // A doorbell that was rung since its last run, its ring taken; null when none. Under the mutex.
    std::shared_ptr<Doorbell::State> takeRung() {
        for (const std::shared_ptr<Doorbell::State>& bell : doorbells) {
            if (bell->rung.exchange(false, std::memory_order_acq_rel)) return bell;
        }
        return nullptr;
    }
};

SerialQueue::Timer::Timer(std::weak_ptr<void> queue, std::shared_ptr<State> state)
    : queue_(std::move(queue)), state_(std::move(state)) {}

SerialQueue::Timer& SerialQueue::Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        queue_ = std::move(other.queue_);
        state_ = std::move(other.state_);
    }
    return *this;
}

void SerialQueue::Timer::cancel() {
    if (!state_) return;
    Task released;  // the timer's captures go away here, off the queue's lock
    if (const auto queue = std::static_pointer_cast<SerialQueue::State>(queue_.lock())) {
        std::unique_lock lock(queue->mutex);
        state_->cancelled = true;
        if (std::this_thread::get_id() != queue->thread) {
            queue->runIdle.wait(lock, [&] { return !state_->running; });
        }
        if (!state_->running) released = std::move(state_->task);
    }
    state_.reset();
    queue_.reset();
}

SerialQueue::Doorbell::Doorbell(std::weak_ptr<void> queue, std::shared_ptr<Wake> wake, std::shared_ptr<State> state)
    : queue_(std::move(queue)), wake_(std::move(wake)), state_(std::move(state)) {}

SerialQueue::Doorbell& SerialQueue::Doorbell::operator=(Doorbell&& other) noexcept {
    if (this != &other) {
        cancel();
        queue_ = std::move(other.queue_);
        wake_ = std::move(other.wake_);
        state_ = std::move(other.state_);
    }
    return *this;
}

void SerialQueue::Doorbell::ring() const noexcept {
    if (!state_ || state_->rung.exchange(true, std::memory_order_acq_rel)) return;
    wake_->post();
}

void SerialQueue::Doorbell::cancel() {
    if (!state_) return;
    Task released;  // the task's captures go away here, off the queue's lock
    if (const auto queue = std::static_pointer_cast<SerialQueue::State>(queue_.lock())) {
        std::unique_lock lock(queue->mutex);
        std::erase(queue->doorbells, state_);
        if (std::this_thread::get_id() != queue->thread) {
            queue->runIdle.wait(lock, [&] { return !state_->running; });
        }
        if (!state_->running) released = std::move(state_->task);
    }
    state_.reset();
    wake_.reset();
    queue_.reset();
}

SerialQueue::SerialQueue(std::string label)
    : state_(std::make_shared<State>()),
      thread_(std::move(label), [this](std::stop_token stop) { run(std::move(stop)); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(state_->mutex);
        state_->stopping = true;
    }
    state_->wake->post();
    thread_.join();
}

void SerialQueue::async(Task task) {
    state_->add(Clock::now(), {std::move(task), nullptr});
}

void SerialQueue::asyncAfter(Clock::duration delay, Task task) {
    state_->add(Clock::now() + delay, {std::move(task), nullptr});
}

void SerialQueue::sync(FunctionRef<void()> task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        task();
        // Notified under the lock: once the waiter sees `done` it returns and these go away.
        std::lock_guard guard(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

SerialQueue::Timer SerialQueue::every(Clock::duration interval, Task task) {
    auto timer = std::make_shared<Timer::State>();
    timer->interval = interval;
    timer->task = std::move(task);
    state_->add(Clock::now() + interval, {nullptr, timer});
    return Timer(std::weak_ptr<void>(state_), timer);
}

SerialQueue::Doorbell SerialQueue::doorbell(Task task) {
    auto bell = std::make_shared<Doorbell::State>();
    bell->task = std::move(task);
    {
        std::lock_guard guard(state_->mutex);
        state_->doorbells.push_back(bell);
    }
    return Doorbell(std::weak_ptr<void>(state_), state_->wake, bell);
}

bool SerialQueue::isCurrent() const {
    std::lock_guard guard(state_->mutex);
    return std::this_thread::get_id() == state_->thread;
}

void SerialQueue::run(std::stop_token) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.thread = std::this_thread::get_id();
    // Runs or drops one entry with the lock released, so tasks and the destructors of their
    // captures may use the queue.
    const auto unlocked = [&](auto&& work) {
        lock.unlock();
        work();
        lock.lock();
    };
    const auto sleep = [&](std::optional<Clock::time_point> until) { unlocked([&] { s.wake->wait(until); }); };
    for (;;) {
        if (!s.stopping) {
            if (const std::shared_ptr<Doorbell::State> bell = s.takeRung()) {
                bell->running = true;
                unlocked([&] { bell->task(); });
                bell->running = false;
                s.runIdle.notify_all();
                continue;
            }
        }
        if (s.entries.empty()) {
            if (s.stopping) return;
            sleep(std::nullopt);
            continue;
        }
        const auto next = s.entries.begin();
        const Clock::time_point due = next->first;
        if (due > Clock::now()) {
            if (s.stopping) return;  // only delayed work is left: dropped
            sleep(due);
            continue;
        }
        State::Entry entry = std::move(next->second);
        s.entries.erase(next);
        const std::shared_ptr<Timer::State> timer = std::move(entry.timer);
        if (!timer) {
            unlocked([&] {
                entry.task();
                entry.task = nullptr;
            });
            continue;
        }
        if (timer->cancelled || s.stopping) continue;
        timer->running = true;
        unlocked([&] { timer->task(); });
        timer->running = false;
        s.runIdle.notify_all();
        if (timer->cancelled) {
            Task released = std::move(timer->task);
            unlocked([&] { released = nullptr; });
            continue;
        }
        Clock::time_point again = due + timer->interval;
        const Clock::time_point now = Clock::now();
        if (again <= now) again += ((now - again) / timer->interval + 1) * timer->interval;
        s.entries.emplace(again, State::Entry{nullptr, timer});
    }
}

}  // namespace tickwell
