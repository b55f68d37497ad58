/*
 * Runs eight forms of new and delete, single and array, throwing and nothrow, plain and 64-byte
 * aligned, and checks that the counter sees one allocation and one free for each. Every row of the
 * table carries a lambda that makes and frees one block, so one loop serves all the forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>

#include "HeapCounter.hpp"

namespace tickwell {
namespace {

// Allocations that escape here cannot be optimised away.
void* volatile escaped = nullptr;
template <class T>
T* kept(T* memory) {
    escaped = memory;
    return memory;
}

// An alignment of 64 is above the usual default of new (16), so the compiler picks the overloads
// that take std::align_val_t.
struct alignas(64) CacheLine {
    unsigned char bytes[64];
};

struct Form {
    const char* name;
    std::size_t alignment;
    std::function<void*()> allocateAndFree;  // returns the block it had, for its alignment
};

constexpr std::size_t plain = alignof(int);
constexpr std::size_t line = alignof(CacheLine);

// A real-time path may use any form; each one must be seen, and each block freed by the
// allocator that made it.
TEST(HeapCounter, CountsEveryFormOfNewAndDelete) {
    const Form forms[] = {
        {"new", plain, [] { int* p = kept(new int(1)); delete p; return static_cast<void*>(p); }},
        {"new[]", plain, [] { int* p = kept(new int[4]); delete[] p; return static_cast<void*>(p); }},
        {"nothrow new", plain, [] { int* p = kept(new (std::nothrow) int(1)); delete p; return static_cast<void*>(p); }},
        {"nothrow new[]", plain, [] { int* p = kept(new (std::nothrow) int[4]); delete[] p; return static_cast<void*>(p); }},
        {"aligned new", line, [] { CacheLine* p = kept(new CacheLine); delete p; return static_cast<void*>(p); }},
        {"aligned new[]", line, [] { CacheLine* p = kept(new CacheLine[3]); delete[] p; return static_cast<void*>(p); }},
        {"aligned nothrow new", line,
         [] { CacheLine* p = kept(new (std::nothrow) CacheLine); delete p; return static_cast<void*>(p); }},
        {"aligned nothrow new[]", line,
         [] { CacheLine* p = kept(new (std::nothrow) CacheLine[3]); delete[] p; return static_cast<void*>(p); }},
    };
    for (const Form& form : forms) {
        void* block = nullptr;
        int allocations = 0;
        int frees = 0;
        {
            // The counter starts from zero for each row. Its counts are copied out before it goes,
            // so whatever the assertions below allocate is not counted.
            testkit::HeapCounter counter;
            block = form.allocateAndFree();
            allocations = testkit::HeapCounter::allocations();
            frees = testkit::HeapCounter::frees();
        }
        EXPECT_EQ(allocations, 1) << form.name;
        EXPECT_EQ(frees, 1) << form.name;
        EXPECT_NE(block, nullptr) << form.name;
        // The block is already freed: only its address is looked at, never its memory.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % form.alignment, 0u) << form.name;
    }
}

}  // namespace
}  // namespace tickwell
