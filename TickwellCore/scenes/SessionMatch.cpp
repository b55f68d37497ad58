/*
 * Scores how far two sets of scene names agree and combines that with session identifiers, either
 * to accept one show for a session or to order several. A matching identifier is enough by itself
 * in both cases; otherwise the overlap must reach a threshold. No state is kept between calls.
 */
#include "scenes/SessionMatch.hpp"

#include <algorithm>

namespace tickwell::SessionMatch {

namespace {

// Two absent identifiers do not match, so shows without one are judged by their names.
bool sameID(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a && b && *a == *b; }

}  // namespace

double overlap(const NameSet& a, const NameSet& b) {
    // Also keeps the division below from being 0 / 0.
    if (a.empty() && b.empty()) return 1.0;
    const NameSet& smaller = a.size() <= b.size() ? a : b;
    const NameSet& larger = a.size() <= b.size() ? b : a;
    const auto shared = std::count_if(smaller.begin(), smaller.end(), [&](const std::string& name) { return larger.contains(name); });
    return static_cast<double>(shared) / static_cast<double>(larger.size());
}

bool same(const std::optional<std::string>& showID, const NameSet& showNames, const std::optional<std::string>& consoleID,
          const NameSet& consoleNames) {
    if (sameID(showID, consoleID)) return true;
    // Needed before the threshold: against a console that has names, the overlap would be 0.
    if (showNames.empty()) return true;
    return overlap(showNames, consoleNames) >= sameThreshold;
}

std::vector<std::string> rank(std::span<const Candidate> candidates, const std::optional<std::string>& consoleID,
                              const NameSet& consoleNames) {
    struct Kept {
        const Candidate* candidate;
        bool byID;
        double overlap;
    };
    std::vector<Kept> kept;
    for (const Candidate& candidate : candidates) {
        const bool byID = sameID(candidate.id, consoleID);
        // Two empty name sets say nothing about each other.
        const double fit = candidate.names.empty() && consoleNames.empty() ? 0.0 : overlap(candidate.names, consoleNames);
        // An identifier match stays even at overlap 0. The pointer refers into the caller's span,
        // which outlives `kept`.
        if (byID || fit >= candidateThreshold) kept.push_back({&candidate, byID, fit});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.byID != b.byID) return a.byID;
        return a.overlap > b.overlap;
    });
    std::vector<std::string> keys;
    keys.reserve(kept.size());
    for (const Kept& entry : kept) keys.push_back(entry.candidate->key);
    return keys;
}

}  // namespace tickwell::SessionMatch
