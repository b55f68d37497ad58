#pragma once

// Hand-offs that ThreadSanitizer cannot see, because they happen inside libraries built without
// it (Qt's event queue, JACK's process graph), are declared to it here, so that it reports only
// real races. In other builds all of this is nothing.

#if defined(__SANITIZE_THREAD__)
#define TICKWELL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TICKWELL_THREAD_SANITIZER 1
#endif
#endif

#ifdef TICKWELL_THREAD_SANITIZER
#include <mutex>
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// A test binary whose only other threads are a library's own (Qt Network's transfers, Qt D-Bus's
// connection), which hand everything on inside the library, names itself with this once at file
// scope: under ThreadSanitizer it then checks only the accesses made from instrumented code.
// Never in a binary that runs JACK: its client threads start and end inside libjack.
#ifdef TICKWELL_THREAD_SANITIZER
#define TICKWELL_THREADS_ONLY_INSIDE_LIBRARIES() \
    extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#else
#define TICKWELL_THREADS_ONLY_INSIDE_LIBRARIES()
#endif

namespace tickwell::ThreadSanitizer {

// Whatever a thread wrote before `release(token)` is seen by a thread after its
// `acquire(token)`; `token` is any address both agree on.
inline void release([[maybe_unused]] void* token) {
#ifdef TICKWELL_THREAD_SANITIZER
    __tsan_release(token);
#endif
}

inline void acquire([[maybe_unused]] void* token) {
#ifdef TICKWELL_THREAD_SANITIZER
    __tsan_acquire(token);
#endif
}

#ifdef TICKWELL_THREAD_SANITIZER
inline char jackGraph;
#endif

// JACK runs the process callbacks of connected clients one after another and hands their port
// buffers on between them. Every process callback in this program holds a `JackCycle` while it
// touches port buffers.
class [[nodiscard]] JackCycle {
public:
    JackCycle() {
#ifdef TICKWELL_THREAD_SANITIZER
        acquire(&jackGraph);
#endif
    }
    ~JackCycle() {
#ifdef TICKWELL_THREAD_SANITIZER
        release(&jackGraph);
#endif
    }
    JackCycle(const JackCycle&) = delete;
    JackCycle& operator=(const JackCycle&) = delete;
};

// A call into a library that keeps what it touches to itself under a lock of its own the
// sanitizer cannot see (Qt's list of posted events, which any thread adds to and the receiving
// thread empties): what the call does on this thread is not checked.
class [[nodiscard]] InsideLibrary {
public:
    InsideLibrary() {
#ifdef TICKWELL_THREAD_SANITIZER
        __tsan_ignore_thread_begin();
#endif
    }
    ~InsideLibrary() {
#ifdef TICKWELL_THREAD_SANITIZER
        __tsan_ignore_thread_end();
#endif
    }
    InsideLibrary(const InsideLibrary&) = delete;
    InsideLibrary& operator=(const InsideLibrary&) = delete;
};

// State another library keeps for the whole process behind a lock of its own (QSettings' cache
// of files, the C library's time zone that its file times go through): every use holds a
// `Held`, so that under ThreadSanitizer a real lock shows it the order the library's lock keeps.
class LibraryLock {
public:
#ifdef TICKWELL_THREAD_SANITIZER
    class [[nodiscard]] Held {
    public:
        explicit Held(LibraryLock& library) : lock_(library.mutex_) {}

    private:
        std::lock_guard<std::mutex> lock_;
    };

protected:
    std::mutex mutex_;
#else
    class [[nodiscard]] Held {
    public:
        explicit Held(LibraryLock&) {}
    };
#endif
};

// A queue of another library's: the sender holds a `Sending` while it queues, and the receiver
// calls `received()` before it touches what came. The receiver can only see the item once it
// was queued, so under ThreadSanitizer a real lock shows it the order the queue keeps.
class HandOff : public LibraryLock {
public:
    using Sending = Held;
    void received() {
#ifdef TICKWELL_THREAD_SANITIZER
        const std::lock_guard lock(mutex_);
#endif
    }
};

}  // namespace tickwell::ThreadSanitizer
