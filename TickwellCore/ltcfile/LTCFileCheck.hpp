#pragma once

#include <optional>

#include "time/Timecode.hpp"

namespace tickwell::LTCFile {

// What reading an LTC file back found.
struct Check {
    bool ok = false;
    std::optional<Timecode> first;  // first frame the decoder reported
    std::optional<Timecode> last;   // last frame the decoder reported
    int decoded = 0;                // frames reported
    int bad = 0;                    // damaged words reported

    friend bool operator==(const Check&, const Check&) = default;
};

}  // namespace tickwell::LTCFile
