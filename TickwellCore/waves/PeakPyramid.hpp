#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// The one cache through which drawing code reads level takes, one byte per pixel column at any
// zoom. Each take column gets, once, a pyramid of reduced copies (every entry the maximum of four
// below it); a query reads the coarsest copy that still leaves a few entries per pixel column.
// Safe to call from any thread.
class PeakPyramid {
public:
    // The cache is cut back to the half most recently used when it exceeds `capacity` entries.
    explicit PeakPyramid(std::size_t capacity = 4000);
    PeakPyramid(const PeakPyramid&) = delete;
    PeakPyramid& operator=(const PeakPyramid&) = delete;

    // The process-wide instance, made on first use.
    static PeakPyramid& shared();

    // `count` bytes, byte j the highest level of the strip from + j × step up to
    // from + (j + 1) × step over all takes (0 where none holds it).
    std::vector<std::uint8_t> columns(const std::vector<LevelTake>& takes, const FaderTrack& track, double from,
                                      double step, int count);

    // Number of take columns whose pyramid is cached.
    std::size_t cachedEntries() const;

private:
    // A take column as it was when its pyramid was built: a take that grew, or was replaced
    // under the same id with another length, gets a new entry.
    struct Key {
        UUID id;
        std::size_t k = 0;
        std::size_t count = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    using Levels = std::vector<std::vector<std::uint8_t>>;
    struct Entry {
        Levels levels;
        std::uint64_t used = 0;  // `clock_` at the last lookup
    };

    const Levels& levels(const LevelTake& take, std::size_t k);
    void evictLeastRecentlyUsed();

    std::size_t capacity_;
    std::unordered_map<Key, Entry, KeyHash> cache_;
    std::uint64_t clock_ = 0;
    mutable std::mutex lock_;
};

}  // namespace tickwell
