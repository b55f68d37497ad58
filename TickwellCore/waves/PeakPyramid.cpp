/*
 * Reduces takes to one byte per pixel column, using cached pyramids of maxima so that a wide zoom
 * need not scan every raw byte. `columns` picks a pyramid level from the zoom, gets it through
 * `levels`, which builds it on a miss, and combines overlapping takes by maximum. One lock covers
 * the cache and the use clock, and `columns` holds it throughout because it reads straight from
 * cached storage.
 */
#include "waves/PeakPyramid.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "waves/ColumnMath.hpp"

namespace tickwell {

namespace {

constexpr std::size_t fanIn = 4;
constexpr std::size_t levelLimit = 8;

// The levels of one byte string, finest first; none for fewer than five bytes.
std::vector<std::vector<std::uint8_t>> build(std::span<const std::uint8_t> bytes) {
    std::vector<std::vector<std::uint8_t>> levels;
    std::span<const std::uint8_t> below = bytes;
    // Each round shrinks the data by four until at most four entries remain: 100 bytes give levels
    // of 25, 7 and 2 entries.
    while (below.size() > fanIn && levels.size() < levelLimit) {
        std::vector<std::uint8_t> level((below.size() + fanIn - 1) / fanIn);
        const std::size_t whole = below.size() / fanIn;
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* group = below.data() + i * fanIn;
            level[i] = std::max(std::max(group[0], group[1]), std::max(group[2], group[3]));
        }
        // The last group may hold one to three entries; of 25, six groups are whole and the
        // seventh holds a single entry.
        if (whole < level.size()) level.back() = ColumnMath::maxByte(below.subspan(whole * fanIn));
        levels.push_back(std::move(level));
        // The span stays valid when `levels` grows, because moving a vector keeps its buffer.
        below = levels.back();
    }
    return levels;
}

// The pyramid level whose entries leave 2 to 7 of them under one output column of `v` take
// columns (level 0: the raw bytes).
std::size_t wantedLevel(double v) {
    std::size_t level = 0;
    // For v = 31 this gives level 1 with 7.75 entries per output column; v = 32 moves to level 2
    // with two.
    for (double bound = 8; level < levelLimit && v >= bound; bound *= fanIn) ++level;
    return level;
}

}  // namespace

std::size_t PeakPyramid::KeyHash::operator()(const Key& key) const noexcept {
    std::size_t seed = std::hash<UUID>{}(key.id);
    seed = seed * 1000003u ^ key.k;
    return seed * 1000003u ^ key.count;
}

// At least two, so that the entry just built survives its own eviction.
PeakPyramid::PeakPyramid(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {}

PeakPyramid& PeakPyramid::shared() {
    static PeakPyramid instance;
    return instance;
}

std::size_t PeakPyramid::cachedEntries() const {
    std::lock_guard guard(lock_);
    return cache_.size();
}

std::vector<std::uint8_t> PeakPyramid::columns(const std::vector<LevelTake>& takes, const FaderTrack& track,
                                               double from, double step, int count) {
    if (count < 1) return {};
    std::vector<std::uint8_t> result(static_cast<std::size_t>(count), 0);
    if (!(step > 0)) return result;
    // Held until the return: `source` may point into a cache entry that another thread's eviction
    // could otherwise erase.
    std::lock_guard guard(lock_);
    const auto n = static_cast<std::size_t>(count);
    const double to = from + static_cast<double>(n) * step;
    for (const LevelTake& take : takes) {
        if (!(from < take.end() && to > take.start)) continue;
        const auto found = std::find(take.tracks.begin(), take.tracks.end(), track);
        if (found == take.tracks.end() || take.count() == 0) continue;
        const auto k = static_cast<std::size_t>(found - take.tracks.begin());

        // A step of 0.5 s at 50 columns per second covers 25 take columns and so asks for level 1.
        std::size_t g = wantedLevel(std::trunc(step * take.rate));
        std::span<const std::uint8_t> source = take.data[k].bytes();
        if (g > 0) {
            const Levels& pyramid = levels(take, k);
            // A pyramid that stopped early offers its top level, or the raw bytes.
            g = std::min(g, pyramid.size());
            // Level 1 is stored at index 0, since level 0 is the raw bytes.
            if (g > 0) source = pyramid[g - 1];
        }
        // The number of take columns under one entry, 4 to the power g.
        const double f = std::pow(static_cast<double>(fanIn), static_cast<double>(g));
        const std::size_t m = source.size();

        // Starting any earlier would show the take's first entry before the take begins, because
        // `a` is clamped to 0 and at least one entry is read.
        const std::size_t first = ColumnMath::clampedIndex(std::floor((take.start - from) / step), n);
        const std::size_t last = ColumnMath::clampedIndex(std::ceil((take.end() - from) / step) + 1, n);
        for (std::size_t j = first; j < last; ++j) {
            // With step 0.5, rate 50, f = 4 and a take starting at `from`, output column 1 spans
            // 6.25 to 12.5 and reads entries 6 to 12. Rounding outward may take in a little of the
            // neighbours but misses no peak.
            const double a = std::max(0.0, std::floor(((static_cast<double>(j) * step + from) - take.start) * take.rate / f));
            const double b = std::ceil(((static_cast<double>(j + 1) * step + from) - take.start) * take.rate / f);
            const std::size_t lo = ColumnMath::clampedIndex(a, m);
            const std::size_t hi = ColumnMath::clampedIndex(std::max(a + 1, b), m);
            // Every output column reads at least one entry; neighbours may share one at their border.
            if (lo < hi) result[j] = std::max(result[j], ColumnMath::maxByte(source.subspan(lo, hi - lo)));
        }
    }
    return result;
}

// The caller must hold `lock_` and finish with the returned reference before the next call, which
// may evict the entry.
const PeakPyramid::Levels& PeakPyramid::levels(const LevelTake& take, std::size_t k) {
    const Key key{take.id, k, take.count()};
    ++clock_;
    if (const auto hit = cache_.find(key); hit != cache_.end()) {
        hit->second.used = clock_;
        return hit->second.levels;
    }
    cache_.emplace(key, Entry{build(take.data[k].bytes()), clock_});
    if (cache_.size() > capacity_) evictLeastRecentlyUsed();
    // Eviction keeps the newest entries, this one among them; rehashing keeps references valid.
    return cache_.find(key)->second.levels;
}

void PeakPyramid::evictLeastRecentlyUsed() {
    std::vector<std::pair<std::uint64_t, Key>> byUse;
    byUse.reserve(cache_.size());
    for (const auto& [key, entry] : cache_) byUse.emplace_back(entry.used, key);
    // Cutting to half spaces evictions out: with a capacity of 4000, the 4001st entry leaves 2000,
    // and 2001 more must be added before the next cut.
    const std::size_t keep = capacity_ / 2;
    // Only the split matters, not a full sort: the `keep` largest use stamps go to the front.
    // Stamps are distinct because each lookup advances the clock.
    std::nth_element(byUse.begin(), byUse.begin() + static_cast<std::ptrdiff_t>(keep), byUse.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto it = byUse.begin() + static_cast<std::ptrdiff_t>(keep); it != byUse.end(); ++it) cache_.erase(it->second);
}

}  // namespace tickwell
