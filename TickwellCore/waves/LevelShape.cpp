/*
 * Converts dB levels to bytes and bytes to fractions, and cuts, overlays and searches lists of
 * takes. `merge` and `erase` cut alike: `appendOutside` asks `slice` for what remains on either
 * side of a span. `slice` rounds inward to whole columns, while `peak` rounds outward so that it
 * misses no column the span touches.
 */
#include "waves/LevelShape.hpp"

#include <algorithm>
#include <cmath>

#include "waves/ColumnMath.hpp"

namespace tickwell::LevelShape {

namespace {

constexpr double steps = 254;

// The pieces of a take before `from` and after `to`, whichever hold whole columns.
void appendOutside(std::vector<LevelTake>& out, const LevelTake& take, double from, double to) {
    // A span edge beyond the take clamps to an empty column range, so that side yields no piece.
    if (auto before = slice(take, take.start, from)) out.push_back(std::move(*before));
    if (auto after = slice(take, to, take.end())) out.push_back(std::move(*after));
}

}  // namespace

std::uint8_t byte(double dB) {
    // The negated comparison also sends not-a-number to 0.
    if (!(dB > floorDB) || std::isinf(dB)) return 0;
    const double x = (std::min(dB, topDB) - floorDB) / (topDB - floorDB) * steps;
    // Adding 1 keeps levels above the floor apart from byte 0: -59.9 dB rounds to step 0 and gives
    // 1, 0 dB gives 231 + 1 = 232, and 6 dB or more gives 255.
    return static_cast<std::uint8_t>(std::clamp(std::round(x) + 1, 1.0, 255.0));
}

double norm(std::uint8_t byte) { return byte == 0 ? 0 : (byte - 1) / steps; }

std::optional<LevelTake> slice(const LevelTake& take, double from, double to) {
    const std::size_t count = take.count();
    // Rounding inward drops columns that an edge cuts through: at 25 columns per second, 0.05 to
    // 0.15 s into the take is 1.25 to 3.75, which leaves only column 2.
    const std::size_t lo = ColumnMath::clampedIndex(std::ceil((from - take.start) * take.rate), count);
    const std::size_t hi = ColumnMath::clampedIndex(std::floor((to - take.start) * take.rate), count);
    if (lo >= hi) return std::nullopt;
    // The piece needs its own id because PeakPyramid caches by id, track position and length. Its
    // start moves by `lo` columns, so the bytes keep their show times.
    LevelTake piece{UUID::random(), take.start + static_cast<double>(lo) / take.rate, take.rate, take.tracks, {}};
    piece.data.reserve(take.data.size());
    for (const LevelBytes& bytes : take.data) {
        const auto columns = bytes.bytes().subspan(lo, hi - lo);
        piece.data.emplace_back(std::vector<std::uint8_t>(columns.begin(), columns.end()));
    }
    return piece;
}

std::vector<LevelTake> merge(std::vector<LevelTake> takes, LevelTake newTake) {
    if (newTake.count() == 0) return takes;
    const double from = newTake.start;
    const double to = newTake.end();
    std::vector<LevelTake> out;
    out.reserve(takes.size() + 2);
    for (LevelTake& take : takes) {
        // Takes that only touch the new one stay whole.
        if (take.start < to && take.end() > from) {
            appendOutside(out, take, from, to);
        } else {
            out.push_back(std::move(take));
        }
    }
    out.push_back(std::move(newTake));
    std::stable_sort(out.begin(), out.end(), [](const LevelTake& a, const LevelTake& b) { return a.start < b.start; });
    return out;
}

std::vector<LevelTake> erase(const std::vector<LevelTake>& takes, double from, double to) {
    std::vector<LevelTake> out;
    out.reserve(takes.size() + 1);
    for (const LevelTake& take : takes) {
        if (from >= take.end() || to <= take.start) {
            out.push_back(take);
        } else {
            appendOutside(out, take, from, to);
        }
    }
    return out;
}

LevelTake dropSilent(const LevelTake& take) {
    LevelTake kept{take.id, take.start, take.rate, {}, {}};
    for (std::size_t k = 0; k < take.tracks.size() && k < take.data.size(); ++k) {
        if (ColumnMath::maxByte(take.data[k].bytes()) == 0) continue;
        kept.tracks.push_back(take.tracks[k]);
        kept.data.push_back(take.data[k]);
    }
    return kept;
}

std::optional<double> peak(const std::vector<LevelTake>& takes, const FaderTrack& track, double from, double to) {
    std::optional<double> result;
    for (const LevelTake& take : takes) {
        if (!(take.end() > from && take.start < to)) continue;
        const auto k = std::find(take.tracks.begin(), take.tracks.end(), track);
        if (k == take.tracks.end()) continue;
        const std::size_t count = take.count();
        // Every column that touches the span counts, and at least one.
        const double first = std::max(0.0, std::floor((from - take.start) * take.rate));
        // A span of no width on a column border still reads one column: 0.04 to 0.04 s at 25 per
        // second gives 1 to 1, widened to 1 to 2.
        const double last = std::max(first + 1, std::ceil((to - take.start) * take.rate));
        const std::size_t lo = ColumnMath::clampedIndex(first, count);
        const std::size_t hi = ColumnMath::clampedIndex(last, count);
        if (lo >= hi) continue;
        const auto& bytes = take.data[static_cast<std::size_t>(k - take.tracks.begin())];
        const double level = norm(ColumnMath::maxByte(bytes.bytes().subspan(lo, hi - lo)));
        // A strip that is held but silent gives 0, which callers can tell from none.
        result = std::max(result.value_or(0), level);
    }
    return result;
}

}  // namespace tickwell::LevelShape
