#include "faders/StripLists.hpp"

#include <algorithm>
#include <unordered_set>

namespace tickwell::StripLists {

std::vector<FaderTrack> uniqueSorted(std::vector<FaderTrack> strips) {
    std::unordered_set<FaderTrack> seen;
    std::erase_if(strips, [&](const FaderTrack& strip) { return !seen.insert(strip).second; });
    std::stable_sort(strips.begin(), strips.end());
    return strips;
}

}  // namespace tickwell::StripLists
