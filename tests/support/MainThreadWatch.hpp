#pragma once

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tickwell::testkit {

// Watches that the main thread answers: a timer of its event loop marks every turn, and a thread
// of the watch's own looks at the marks. A main thread that gives no sign for `hang` ends the
// test process at once, saying so (a hang fails the test rather than waiting for CTest's time
// limit, and is never tried again as a slow pass); the longest silence is there for the test to
// judge. Made, judged and destroyed on the main thread, whose event loop the test keeps turning.
class MainThreadWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit MainThreadWatch(std::chrono::milliseconds hang) : hang_(hang) {
        beat_.setInterval(10);
        QObject::connect(&beat_, &QTimer::timeout, [this] { last_.store(Clock::now().time_since_epoch().count()); });
        beat_.start();
        watcher_ = std::thread([this] {
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Clock::time_point(Clock::duration(last_.load())));
                longest_.store(std::max(longest_.load(), silent.count()));
                if (silent > hang_) {
                    std::fprintf(stderr, "The main thread gave no sign for %lld ms: it hangs.\n", static_cast<long long>(silent.count()));
                    std::abort();
                }
            }
        });
    }
    ~MainThreadWatch() {
        stop_ = true;
        watcher_.join();
    }
    MainThreadWatch(const MainThreadWatch&) = delete;
    MainThreadWatch& operator=(const MainThreadWatch&) = delete;

    // The longest the main thread gave no sign, so far.
    std::chrono::milliseconds longestSilence() const { return std::chrono::milliseconds(longest_.load()); }

private:
    const std::chrono::milliseconds hang_;
    QTimer beat_;
    std::atomic<Clock::rep> last_{Clock::now().time_since_epoch().count()};
    std::atomic<std::chrono::milliseconds::rep> longest_{0};
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

}  // namespace tickwell::testkit
