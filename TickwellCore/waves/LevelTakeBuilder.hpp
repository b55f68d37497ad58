#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/FunctionRef.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// A level take under construction, column by column, while a recorder runs. The recorder asks
// `place` where a sample's time goes and stores it there with `put`; a time too far from the
// columns collected so far ends the take.
class LevelTakeBuilder {
public:
    LevelTakeBuilder(double start, std::vector<FaderTrack> tracks, double rate);

    // Show seconds of column 0; the recorder may move it.
    double start = 0;

    const std::vector<FaderTrack>& tracks() const { return tracks_; }
    double rate() const { return rate_; }

    std::size_t count() const { return cols_.empty() ? 0 : cols_.front().size(); }
    // The time at which the next column begins.
    double expectedNext() const { return start + static_cast<double>(count()) / rate_; }

    // One column: each track's level in dB, byte 0 for tracks the map lacks.
    void append(const std::unordered_map<FaderTrack, double>& levels);
    // One column of bytes by track position; positions beyond the list get 0.
    void appendBytes(std::span<const std::uint8_t> bytes);

    // The column index for a sample at time t, or none when t lies more than half a second
    // before the end of the columns or more than five seconds after it. A gap ahead is filled
    // with each track's last level first.
    std::optional<std::size_t> place(double t);

    // Stores one column's bytes (by track position) at an index from `place`; an index inside
    // the columns folds the values into the newest column as maxima.
    void put(FunctionRef<std::uint8_t(std::size_t)> value, std::size_t index);

    // Everything collected so far, as a take with a fresh id.
    LevelTake take() const;

private:
    std::vector<FaderTrack> tracks_;
    double rate_;
    std::vector<std::vector<std::uint8_t>> cols_;
};

}  // namespace tickwell
