#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "faders/CueRules.hpp"
#include "faders/FaderTrack.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// A time-sorted cue list and the window of time code passed since the previous frame: the frame
// rules that the fader and mute planners share. Everything a frame needs is prepared when the
// plan is set, so `pass` allocates nothing and never throws.
template <class Cue>
class CuePlan {
public:
    // Takes a list sorted by time code (ties in their given order).
    void set(std::vector<Cue> sortedCues) {
        // The window search relies on the order; a caller's unsorted list is sorted rather than
        // misplayed.
        const auto byKey = [](const Cue& a, const Cue& b) { return a.key() < b.key(); };
        if (!std::is_sorted(sortedCues.begin(), sortedCues.end(), byKey)) {
            sortedCues = CueRules::sorted(std::move(sortedCues));
        }
        cues_ = std::move(sortedCues);
        keys_.clear();
        strips_.clear();
        keys_.reserve(cues_.size());
        strips_.reserve(cues_.size());
        std::unordered_map<FaderTrack, std::uint32_t> numbers;
        for (const Cue& cue : cues_) {
            keys_.push_back(cue.key());
            strips_.push_back(numbers.try_emplace(cue.track, static_cast<std::uint32_t>(numbers.size())).first->second);
        }
        winner_.assign(numbers.size(), none);
        order_.clear();
        order_.reserve(numbers.size());
    }

    // Forgets the previous frame; the plan stays.
    void reset() noexcept { prev_.reset(); }
    // Takes the previous frame of `running`, so that a plan made beside it goes on from there.
    void continueFrom(const CuePlan& running) noexcept { prev_ = running.prev_; }

    // Runs one frame: calls `onWinner` with the index of the latest passed cue of each strip, strips
    // in the order of their first passed cue. Reverse, restart, flywheel and first frames and
    // frames that did not move forward pass nothing; they only place the window's start.
    template <class OnWinner>
    void pass(const Timecode& tc, bool reverse, bool restart, bool flywheel, OnWinner&& onWinner) noexcept {
        const std::int64_t k = CueRules::key(tc);
        // During a flywheel run the window waits at the last real frame.
        if (flywheel && !reverse && !restart && prev_) return;
        const std::optional<std::int64_t> p0 = prev_;
        prev_ = reverse ? std::nullopt : std::optional<std::int64_t>(k);
        if (reverse || restart || flywheel || !p0 || *p0 >= k) return;

        for (auto it = std::upper_bound(keys_.begin(), keys_.end(), *p0); it != keys_.end() && *it <= k; ++it) {
            const auto i = static_cast<std::size_t>(it - keys_.begin());
            std::size_t& entry = winner_[strips_[i]];
            if (entry == none) order_.push_back(strips_[i]);
            entry = i;
        }
        for (std::uint32_t strip : order_) {
            const std::size_t i = std::exchange(winner_[strip], none);
            onWinner(i);
        }
        order_.clear();
    }

    const std::vector<Cue>& cues() const noexcept { return cues_; }
    std::int64_t key(std::size_t i) const noexcept { return keys_[i]; }
    // A dense number per strip of the plan, 0 up to the number of strips.
    std::uint32_t strip(std::size_t i) const noexcept { return strips_[i]; }
    std::size_t stripCount() const noexcept { return winner_.size(); }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::vector<Cue> cues_;
    std::vector<std::int64_t> keys_;
    std::vector<std::uint32_t> strips_;
    std::vector<std::size_t> winner_;    // per strip: index of its latest passed cue in this frame
    std::vector<std::uint32_t> order_;  // strips passed in this frame; capacity for all of them
    std::optional<std::int64_t> prev_;  // key of the previous frame
};

}  // namespace tickwell
