#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

// Rules that every stored list of the fader side shares: fader cues, mute cues and fader points.
namespace tickwell::CueRules {

// The order of time codes within one day; frames stay below 100, so they never reach the seconds.
constexpr std::int64_t key(const Timecode& tc) noexcept {
    return (std::int64_t{tc.h} * 3600 + std::int64_t{tc.m} * 60 + tc.s) * 100 + tc.f;
}

// A time of one day whose key arithmetic cannot go wrong.
constexpr bool isDayTime(const Timecode& tc) noexcept {
    const auto within = [](int value, unsigned top) { return static_cast<unsigned>(value) <= top; };
    return within(tc.h, 23) && within(tc.m, 59) && within(tc.s, 59) && within(tc.f, 59);
}

// A strip that fader automation can play.
inline bool isPlayableStrip(const FaderTrack& track) noexcept {
    const auto& types = FaderTrack::supportedTypes;
    return std::find(types.begin(), types.end(), track.type) != types.end() && track.idx >= 0 && track.idx <= 511;
}

// Stable by time: elements at one time code keep the order they were given in.
template <class Timed>
std::vector<Timed> sorted(std::vector<Timed> list) {
    std::stable_sort(list.begin(), list.end(), [](const Timed& a, const Timed& b) { return a.key() < b.key(); });
    return list;
}

// The first element with an id keeps it; later ones get fresh ids, so ids identify again.
template <class Identified>
void renewRepeatedIds(std::vector<Identified>& list) {
    std::unordered_set<UUID> seen;
    seen.reserve(list.size());
    for (Identified& element : list) {
        if (!seen.insert(element.id).second) {
            element.id = UUID::random();
            seen.insert(element.id);
        }
    }
}

// JSON has no not-a-number or infinity (they would be written as null and make the whole stored
// list unreadable), so such a value is refused before it is written.
inline double storable(double value, const char* name) {
    if (!std::isfinite(value)) {
        throw nlohmann::json::out_of_range::create(406, std::string(name) + " is not a finite number", nullptr);
    }
    return value;
}

}  // namespace tickwell::CueRules
