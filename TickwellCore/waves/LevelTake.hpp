#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "waves/LevelBytes.hpp"

namespace tickwell {

// A recorded level shape: the levels of some strips over a stretch of show time, one level
// byte per column and strip at `rate` columns per second.
struct LevelTake {
    UUID id;
    double start = 0;  // show seconds at which column 0 begins
    double rate = 0;   // columns per second
    std::vector<FaderTrack> tracks;
    std::vector<LevelBytes> data;  // one per entry of `tracks`; byte i is column i

    std::size_t count() const { return data.empty() ? 0 : data.front().size(); }
    double end() const { return start + static_cast<double>(count()) / rate; }

    // Whether a stored take can be kept: a start within the day, a rate up to 50, one byte string
    // of one length per track, fewer than 1000 tracks.
    bool isSane() const;

    friend bool operator==(const LevelTake&, const LevelTake&) = default;
};

// Stored form: {"id", "start", "rate", "tracks", "data"} with each byte string as Base64 text.
void to_json(nlohmann::json& json, const LevelTake& take);
void from_json(const nlohmann::json& json, LevelTake& take);

}  // namespace tickwell
