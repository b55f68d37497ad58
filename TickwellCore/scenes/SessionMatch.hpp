#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// Whether the console's open session is the show's, and which remembered shows fit it, by session
// identifier and by the overlap of scene names (exact, case-sensitive texts).
namespace tickwell::SessionMatch {

using NameSet = std::set<std::string>;

// A remembered show: `key` finds it again, `id` is the session identifier it was made for.
struct Candidate {
    std::string key;
    std::optional<std::string> id;
    NameSet names;
};

// The same session by names from this overlap on.
inline constexpr double sameThreshold = 0.8;
// A show is offered for the session from this overlap on.
inline constexpr double candidateThreshold = 0.5;

// |a ∩ b| / max(|a|, |b|); 1 for two empty sets.
double overlap(const NameSet& a, const NameSet& b);

// Equal identifiers decide; different ones do not, the names do. A show without names fits any
// session.
bool same(const std::optional<std::string>& showID, const NameSet& showNames, const std::optional<std::string>& consoleID,
          const NameSet& consoleNames);

// Keys of the candidates that fit, identifier matches first, then by overlap, best first; equal
// ones keep their given order.
std::vector<std::string> rank(std::span<const Candidate> candidates, const std::optional<std::string>& consoleID,
                              const NameSet& consoleNames);

}  // namespace tickwell::SessionMatch
