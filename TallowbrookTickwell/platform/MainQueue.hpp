#pragma once

#include <cassert>
#include <chrono>
#include <functional>

class QObject;

namespace tickwell {

// The main thread's queue: tasks run in order on the Qt event loop of the application object.
// Tasks handed over while no application object exists (before start-up, after shut-down) are
// dropped.
namespace MainQueue {

void async(std::function<void()> task);
// The same, but dropped as well when `context`, an object of the main thread, is gone first.
void async(QObject& context, std::function<void()> task);
void asyncAfter(std::chrono::milliseconds delay, std::function<void()> task);

// True on the thread of the application object.
bool isCurrent();

// True on the main thread, and on any thread while no application object exists (before
// start-up, and in tests of objects that need no event loop).
bool isMainThread();

// Main-thread-only code calls this first: a debug build stops at a call from another thread.
inline void assertMainThread() { assert(isMainThread()); }

}  // namespace MainQueue

}  // namespace tickwell
