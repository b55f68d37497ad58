/*
 * Collects level columns for a running recording and hands them out as a take. `place` checks a
 * sample's time and pads any gap, then `put` appends the column or folds it into the newest one,
 * so an index must be used before further columns are added. All tracks grow together, which lets
 * the first one's length stand for the whole.
 */
#include "waves/LevelTakeBuilder.hpp"

#include <algorithm>
#include <cmath>

#include "waves/LevelShape.hpp"

namespace tickwell {

// `cols_` takes its size from the member `tracks_`, which is declared earlier and so already
// filled.
LevelTakeBuilder::LevelTakeBuilder(double start, std::vector<FaderTrack> tracks, double rate)
    : start(start), tracks_(std::move(tracks)), rate_(rate), cols_(tracks_.size()) {}

void LevelTakeBuilder::append(const std::unordered_map<FaderTrack, double>& levels) {
    for (std::size_t k = 0; k < tracks_.size(); ++k) {
        const auto level = levels.find(tracks_[k]);
        cols_[k].push_back(level == levels.end() ? 0 : LevelShape::byte(level->second));
    }
}

void LevelTakeBuilder::appendBytes(std::span<const std::uint8_t> bytes) {
    for (std::size_t k = 0; k < tracks_.size(); ++k) cols_[k].push_back(k < bytes.size() ? bytes[k] : 0);
}

std::optional<std::size_t> LevelTakeBuilder::place(double t) {
    const double i = std::round((t - start) * rate_);
    const double have = static_cast<double>(count());
    const double behind = std::floor(rate_ / 2);
    const double ahead = std::floor(5 * rate_);
    // At 25 columns per second with 100 collected, indices 88 to 225 are accepted: 12 behind and
    // 125 ahead.
    if (!std::isfinite(i) || i < have - behind || i > have + ahead) return std::nullopt;
    if (i <= 0) return 0;
    const auto index = static_cast<std::size_t>(i);
    if (count() > 0 && index > count()) {
        // A gap holds the last level, not silence.
        for (auto& column : cols_) {
            const std::uint8_t last = column.back();
            column.resize(index, last);
        }
    }
    // With no columns yet this gives 0, so a first sample that comes up to five seconds late still
    // becomes column 0.
    return std::min(index, count());
}

void LevelTakeBuilder::put(FunctionRef<std::uint8_t(std::size_t)> value, std::size_t index) {
    if (tracks_.empty()) return;
    if (count() > 0 && index < count()) {
        // A late value folds into the newest column, whatever its index.
        for (std::size_t k = 0; k < cols_.size(); ++k) cols_[k].back() = std::max(cols_[k].back(), value(k));
        return;
    }
    for (std::size_t k = 0; k < cols_.size(); ++k) cols_[k].push_back(value(k));
}

LevelTake LevelTakeBuilder::take() const {
    LevelTake take{UUID::random(), start, rate_, tracks_, {}};
    take.data.reserve(cols_.size());
    // The columns are copied, so the builder can go on collecting without changing the take.
    for (const auto& column : cols_) take.data.emplace_back(column);
    return take;
}

}  // namespace tickwell
