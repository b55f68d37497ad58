/*
 * Gives tracks their label, their order and their stored form, and recognises default names.
 * Labels and default names both number strips through `oneBased`, so they agree on counting from
 * 1. The order goes by place in `supportedTypes`, not by the type number.
 */
#include "faders/FaderTrack.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace tickwell {

namespace {

// The strip number as the console shows it: `idx` + 1 in decimal, without overflow at the top
// of the range (stored data may carry any integer).
std::string oneBased(std::int64_t idx) {
    // Room for any 64-bit number, at most 20 characters with its sign, so the conversions cannot
    // run out of space.
    char digits[24];
    // The largest index prints as 9223372036854775808, which only the unsigned type can hold. At
    // -1 the unsigned sum wraps round to 0, as wanted.
    const auto result = idx >= -1
                            ? std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint64_t>(idx) + 1)
                            : std::to_chars(std::begin(digits), std::end(digits), idx + 1);
    return std::string(digits, result.ptr);
}

std::string decimal(std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

int rank(std::int64_t type) {
    const auto& types = FaderTrack::supportedTypes;
    const auto it = std::find(types.begin(), types.end(), type);
    // Unsupported types share one rank behind the supported ones, so types 7 and 8 with equal
    // `idx` and `aux` are not ordered against each other.
    return it == types.end() ? 99 : static_cast<int>(it - types.begin());
}

}  // namespace

// Kinds with a fixed label ignore `idx`. An unsupported type shows its number: type 7 with `idx` 2
// gives "7/3".
std::string FaderTrack::shortLabel() const {
    const std::string n = oneBased(idx);
    switch (type) {
    case channel: return "Ch " + n;
    case group: return "Group " + n;
    case fx: return "FX " + n;
    case lr: return "L/R";
    case center: return "C";
    case mono: return "Mono";
    case matrix: return "Matrix " + n;
    case mon: return "Mon " + n;
    default: return decimal(type) + "/" + n;
    }
}

bool FaderTrack::isDefaultName(std::string_view name) const {
    if (name.empty()) return true;
    for (std::string_view fixed : {"L/R", "LR", "C", "Mono", "Center"}) {
        if (name == fixed) return true;
    }
    // The console numbers its default names; the strip's own kind is not consulted.
    const std::string n = oneBased(idx);
    for (std::string_view prefix : {"Channel ", "Group ", "Fx ", "FX ", "Mon ", "Matrix "}) {
        // The length test rules out anything between prefix and number: for `idx` 2 "Channel 3"
        // matches, but "Channel 13" is one character too long.
        if (name.size() == prefix.size() + n.size() && name.starts_with(prefix) && name.ends_with(n)) return true;
    }
    return false;
}

bool operator<(const FaderTrack& a, const FaderTrack& b) {
    const int rankA = rank(a.type);
    const int rankB = rank(b.type);
    if (rankA != rankB) return rankA < rankB;
    if (a.idx != b.idx) return a.idx < b.idx;
    return a.aux.value_or(FaderTrack::panAux) < b.aux.value_or(FaderTrack::panAux);
}

void to_json(nlohmann::json& json, const FaderTrack& track) {
    json = nlohmann::json{{"type", track.type}, {"idx", track.idx}};
    Json::writeOptional(json, "aux", track.aux);
}

void from_json(const nlohmann::json& json, FaderTrack& track) {
    // All values are read before the assignment, so an exception leaves `track` unchanged.
    track = FaderTrack{Json::read<std::int64_t>(json, "type"), Json::read<std::int64_t>(json, "idx"),
                       Json::readOptional<std::int64_t>(json, "aux")};
}

}  // namespace tickwell
