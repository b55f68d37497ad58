#include "platform/SerialQueue.hpp"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tickwell {

struct SerialQueue::Timer::State {
    Clock::duration interval;
    Task task;
    bool cancelled = false;  // guarded by the queue's mutex
    bool running = false;    // guarded by the queue's mutex
};

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable wake;     // new work or shutdown
    std::condition_variable timerIdle;  // a timer run finished
    // Ordered by deadline, then by arrival.
    struct Entry {
        Task task;
        std::shared_ptr<Timer::State> timer;
    };
    std::multimap<Clock::time_point, Entry> entries;
    std::thread::id thread;
    bool stopping = false;

    void add(Clock::time_point when, Entry entry) {
        {
            std::lock_guard guard(mutex);
            if (stopping) return;
            entries.emplace(when, std::move(entry));
        }
        wake.notify_one();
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
            queue->timerIdle.wait(lock, [&] { return !state_->running; });
        }
        if (!state_->running) released = std::move(state_->task);
    }
    state_.reset();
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
    state_->wake.notify_one();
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
    for (;;) {
        if (s.entries.empty()) {
            if (s.stopping) return;
            s.wake.wait(lock);
            continue;
        }
        const auto next = s.entries.begin();
        const Clock::time_point due = next->first;
        if (due > Clock::now()) {
            if (s.stopping) return;  // only delayed work is left: dropped
            s.wake.wait_until(lock, due);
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
        s.timerIdle.notify_all();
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
