/*
 * Edits lists of strips by value, so the caller's own list changes only if it assigns the result
 * back. The union leaves repeats and order to the shared clean-up, while removal does not sort.
 */
#include "faders/StripLists.hpp"

#include <algorithm>
#include <unordered_set>

namespace tickwell::StripLists {

std::vector<FaderTrack> uniqueSorted(std::vector<FaderTrack> strips) {
    std::unordered_set<FaderTrack> seen;
    // Repeats go before the sort because strips that tie in the order need not be equal: strip,
    // its pan, strip would stay in that sequence, with the equal entries apart.
    std::erase_if(strips, [&](const FaderTrack& strip) { return !seen.insert(strip).second; });
    std::stable_sort(strips.begin(), strips.end());
    return strips;
}

std::vector<FaderTrack> added(std::vector<FaderTrack> list, const FaderTrack& strip) {
    if (std::find(list.begin(), list.end(), strip) == list.end()) list.push_back(strip);
    std::stable_sort(list.begin(), list.end());
    return list;
}

std::vector<FaderTrack> united(std::vector<FaderTrack> list, std::span<const FaderTrack> strips) {
    list.insert(list.end(), strips.begin(), strips.end());
    return uniqueSorted(std::move(list));
}

std::vector<FaderTrack> removed(std::vector<FaderTrack> list, std::span<const FaderTrack> strips) {
    std::erase_if(list, [&](const FaderTrack& entry) { return std::find(strips.begin(), strips.end(), entry) != strips.end(); });
    return list;
}

}  // namespace tickwell::StripLists
