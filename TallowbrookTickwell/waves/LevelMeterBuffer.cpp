/*
 * Merges meter reports into one maximum per strip, which take() hands over and resets. Both
 * methods read the clock before taking lock_, so that call does not lengthen the lock.
 */
#include "waves/LevelMeterBuffer.hpp"

namespace tickwell {

namespace {
constexpr double silenceDB = -144;
}

LevelMeterBuffer::LevelMeterBuffer(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

void LevelMeterBuffer::add(const Levels& report) {
    const Clock::time_point now = now_();
    std::lock_guard guard(lock_);
    for (const auto& [strip, dB] : report) {
        const auto entry = peak_.find(strip);
        // A strip not yet held is measured against the floor: -150 is dropped, -144 is stored.
        if (dB >= (entry == peak_.end() ? silenceDB : entry->second)) peak_[strip] = dB;
    }
    last_ = now;
}

std::optional<LevelMeterBuffer::Levels> LevelMeterBuffer::take() {
    const Clock::time_point now = now_();
    Levels peaks;
    std::lock_guard guard(lock_);
    // Emptied before the stale check, so old peaks cannot turn up in a later call.
    peaks.swap(peak_);
    if (!last_ || now - *last_ >= staleAfter) return std::nullopt;
    return peaks;
}

}  // namespace tickwell
