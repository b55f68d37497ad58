#include "HeapCounter.hpp"

#include <cstdlib>
#include <new>

// Kept in a file of its own so that the replacement functions are never inlined into the code
// they watch.
namespace {
thread_local bool counting = false;
thread_local int allocationCount = 0;
thread_local int freeCount = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    if (counting && memory) ++freeCount;
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace tickwell::testkit {

HeapCounter::HeapCounter() {
    allocationCount = 0;
    freeCount = 0;
    counting = true;
}

HeapCounter::~HeapCounter() { counting = false; }

int HeapCounter::allocations() { return allocationCount; }
int HeapCounter::frees() { return freeCount; }

}  // namespace tickwell::testkit
