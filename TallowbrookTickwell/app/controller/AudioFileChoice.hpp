#pragma once

#include <filesystem>
#include <optional>

#include "faders/FaderTrack.hpp"

namespace tickwell {

// An audio file the engineer chose or dropped, with the channel row it goes on (none: a wave of
// its own, placed by the import).
struct AudioFileChoice {
    std::filesystem::path url;
    std::optional<FaderTrack> lane;
};

}  // namespace tickwell
