#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FaderTrackPrinting.hpp"
#include "faders/FaderCue.hpp"
#include "faders/FaderPlanner.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/MuteCue.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// Readable values in failure messages.
inline void PrintTo(const Timecode& tc, std::ostream* os) { *os << tc.text(false); }
inline void PrintTo(const UUID& id, std::ostream* os) { *os << id.text(); }

inline void PrintTo(const FaderCue& cue, std::ostream* os) {
    *os << cue.tc.text(false) << ' ';
    PrintTo(cue.track, os);
    *os << ' ' << cue.level << " dB fade " << cue.fade << " \"" << cue.note << "\" " << cue.id.text();
}

inline void PrintTo(const FaderPlanner::Start& start, std::ostream* os) {
    PrintTo(start.cue, os);
    if (start.previousLevel) *os << " from " << *start.previousLevel << " dB";
}

inline void PrintTo(const MuteCue& cue, std::ostream* os) {
    *os << cue.tc.text(false) << ' ';
    PrintTo(cue.track, os);
    *os << (cue.on ? " on " : " off ") << cue.id.text();
}

inline void PrintTo(const FaderPoint& point, std::ostream* os) {
    *os << point.tc.text(false) << ' ';
    PrintTo(point.track, os);
    *os << ' ' << point.level << " dB " << point.id.text();
}

namespace testkit {

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

inline const FaderTrack channel1{FaderTrack::channel, 0};
inline const FaderTrack channel1Pan{FaderTrack::channel, 0, FaderTrack::panAux};
inline const FaderTrack channel2{FaderTrack::channel, 1};
inline const FaderTrack group1{FaderTrack::group, 0};

// A fixed id, so that tests can name repeated ids.
inline UUID id(int n) {
    std::string text = "00000000-0000-4000-8000-000000000000";
    const std::string digits = std::to_string(n);
    text.replace(text.size() - digits.size(), digits.size(), digits);
    return *UUID::parse(text);
}

// A stored object is read strictly: without any one of its members, or with one of the
// `mistyped` values in place, it fails to decode, and so does a list that holds it.
template <class Stored>
void expectStrictMembers(const nlohmann::json& valid,
                         std::initializer_list<std::pair<const char*, nlohmann::json>> mistyped) {
    ASSERT_NO_THROW(valid.get<Stored>());
    const auto expectRefused = [&](const nlohmann::json& bad) {
        EXPECT_THROW(bad.get<Stored>(), nlohmann::json::exception) << bad;
        EXPECT_THROW((nlohmann::json::array({valid, bad}).get<std::vector<Stored>>()), nlohmann::json::exception)
            << bad;
    };
    for (const auto& member : valid.items()) {
        nlohmann::json without = valid;
        without.erase(member.key());
        expectRefused(without);
    }
    for (const auto& [key, value] : mistyped) {
        nlohmann::json bad = valid;
        bad[key] = value;
        expectRefused(bad);
    }
}

// A position read off a line: absent where `want` is, else within rounding of it.
inline void expectPosition(const std::optional<double>& got, const std::optional<double>& want) {
    ASSERT_EQ(got.has_value(), want.has_value());
    if (got) {
        EXPECT_NEAR(*got, *want, 1e-12);
    }
}

}  // namespace testkit
}  // namespace tickwell
