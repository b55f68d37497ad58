#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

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

// A fixed id, so that tests can name repeated ids.
inline UUID id(int n) {
    std::string text = "00000000-0000-4000-8000-000000000000";
    const std::string digits = std::to_string(n);
    text.replace(text.size() - digits.size(), digits.size(), digits);
    return *UUID::parse(text);
}

// Every member of a stored object is required: without any one of them decoding fails.
template <class Stored>
void expectEveryMemberRequired(const nlohmann::json& valid) {
    ASSERT_NO_THROW(valid.get<Stored>());
    for (const auto& member : valid.items()) {
        nlohmann::json without = valid;
        without.erase(member.key());
        EXPECT_THROW(without.get<Stored>(), nlohmann::json::exception) << "without \"" << member.key() << '"';
    }
}

}  // namespace testkit
}  // namespace tickwell
