#pragma once

namespace tickwell::testkit {

// Counts this thread's heap allocations and frees while it lives (the test binary replaces the
// global operator new and delete in HeapCounter.cpp).
class HeapCounter {
public:
    HeapCounter();
    ~HeapCounter();
    HeapCounter(const HeapCounter&) = delete;
    HeapCounter& operator=(const HeapCounter&) = delete;

    static int allocations();
    static int frees();
};

}  // namespace tickwell::testkit
