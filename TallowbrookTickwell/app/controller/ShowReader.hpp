#pragma once

#include <QObject>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/MainQueue.hpp"
#include "platform/SerialQueue.hpp"
#include "support/StreamedFile.hpp"

namespace tickwell {

// Reads a show away from the main thread, for the show area: one read at a time on the thread
// "tallowbrook.showread", the newest one asked for the only one that counts. A read that a newer
// one or stop() replaces is stopped at its next block and its result dropped; the result of the
// read that counts reaches the main thread, where it is put in place in one step.
//
// Main thread, but for a read's Progress, which its read updates on the reader's thread.
class ShowReader {
public:
    // How far one read got, in bytes of all the files it reads; whether it was stopped.
    class Progress {
    public:
        explicit Progress(std::uint64_t total) : total_(total) {}
        // For one file read with StreamedFile: counts its bytes into the whole and answers
        // false once the read is stopped, which ends the file's stream.
        StreamedFile::Progress file() {
            return [this, counted = std::uint64_t{0}](std::uint64_t bytes) mutable {
                read_.fetch_add(bytes - counted, std::memory_order_relaxed);
                counted = bytes;
                return !stopped();
            };
        }
        // Counts a part read whole, such as a small file.
        void count(std::uint64_t bytes) { read_.fetch_add(bytes, std::memory_order_relaxed); }
        bool stopped() const { return stopped_.load(std::memory_order_relaxed); }
        void stop() { stopped_.store(true, std::memory_order_relaxed); }
        // 0…1; 0 while nothing of a whole of no bytes was read.
        double fraction() const {
            if (total_ == 0) return 0;
            return std::min(1.0, static_cast<double>(read_.load(std::memory_order_relaxed)) / static_cast<double>(total_));
        }

    private:
        const std::uint64_t total_;
        std::atomic<std::uint64_t> read_ = 0;
        std::atomic<bool> stopped_ = false;
    };

    // `context` is the main-thread object the results are delivered through; none arrives once
    // it is gone.
    explicit ShowReader(QObject& context) : context_(context) {}
    ~ShowReader() { stop(); }
    ShowReader(const ShowReader&) = delete;
    ShowReader& operator=(const ShowReader&) = delete;

    // Runs `read` on the reader's thread, stopping the read still running; `done` gets its
    // result on the main thread unless a newer read or stop() came first. `bytes` is the size of
    // what it reads, for the progress. `read` touches nothing of the main thread's.
    template <class T>
    void read(std::uint64_t bytes, std::function<T(Progress&)> read, std::function<void(T)> done) {
        stop();
        auto progress = std::make_shared<Progress>(bytes);
        current_ = progress;
        queue_.async([this, progress, read = std::move(read), done = std::move(done)]() mutable {
            if (progress->stopped()) return;
            auto result = std::make_shared<T>(read(*progress));
            MainQueue::async(context_, [this, progress, result, done = std::move(done)] {
                // Stopped, or replaced by a newer read, meanwhile.
                if (progress != current_ || progress->stopped()) return;
                current_.reset();
                done(std::move(*result));
            });
        });
    }
    // Stops the read that runs; nothing of it arrives.
    void stop() {
        if (current_) current_->stop();
        current_.reset();
    }
    // Returns once the reader's thread has ended every read handed to it (a stopped one ends at
    // its next block).
    void finish() { queue_.sync([] {}); }
    bool running() const { return current_ != nullptr; }
    // How far the running read got, 0…1.
    double fraction() const { return current_ ? current_->fraction() : 0; }

private:
    QObject& context_;
    std::shared_ptr<Progress> current_;
    SerialQueue queue_{"tallowbrook.showread"};  // declared last: stopped reads end before the rest goes
};

}  // namespace tickwell
