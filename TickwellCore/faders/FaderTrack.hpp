#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tickwell {

// One console strip, the pan of a strip, or one send of a strip: the key of every map on the
// fader side. Equality and hashing cover all three fields, so a strip (`aux` absent) and its pan
// (`aux` -1) are different keys. The order operators are the strip order, which does not order a
// strip against its own pan: never use it as the comparator of an ordered container.
struct FaderTrack {
    std::int64_t type = 0;
    std::int64_t idx = 0;
    std::optional<std::int64_t> aux = std::nullopt;

    static constexpr std::int64_t channel = 0;
    static constexpr std::int64_t group = 1;
    static constexpr std::int64_t fx = 2;
    static constexpr std::int64_t lr = 3;
    static constexpr std::int64_t center = 4;
    static constexpr std::int64_t mono = 5;
    static constexpr std::int64_t matrix = 6;
    static constexpr std::int64_t mon = 25;

    // The `aux` value that stands for the strip's pan.
    static constexpr std::int64_t panAux = -1;

    // The strip kinds that fader automation handles, in strip order.
    static constexpr std::array<std::int64_t, 8> supportedTypes{channel, group, fx, mon, matrix, lr, center, mono};

    // True for sends and for the pan; a send proper is `isSend() && !isPan()`.
    bool isSend() const { return aux.has_value(); }
    bool isPan() const { return aux == panAux; }
    bool auxIsValid() const { return !aux || (*aux >= panAux && *aux <= 63); }

    // The strip that owns this pan or send (the strip itself for a strip).
    FaderTrack source() const { return {type, idx, std::nullopt}; }
    static FaderTrack pan(const FaderTrack& of) { return {of.type, of.idx, panAux}; }

    // "Ch 3", "L/R", ...; a send or pan has the label of its strip.
    std::string shortLabel() const;

    // Whether a name the console reports is only its default name for a strip with this `idx`.
    bool isDefaultName(std::string_view name) const;

    friend bool operator==(const FaderTrack&, const FaderTrack&) = default;

    friend bool operator<(const FaderTrack& a, const FaderTrack& b);
    friend bool operator<=(const FaderTrack& a, const FaderTrack& b) { return !(b < a); }
    friend bool operator>(const FaderTrack& a, const FaderTrack& b) { return b < a; }
    friend bool operator>=(const FaderTrack& a, const FaderTrack& b) { return !(a < b); }
};

// Stored form: {"type", "idx"} and "aux" only when present.
void to_json(nlohmann::json& json, const FaderTrack& track);
void from_json(const nlohmann::json& json, FaderTrack& track);

}  // namespace tickwell

template <>
struct std::hash<tickwell::FaderTrack> {
    std::size_t operator()(const tickwell::FaderTrack& track) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(track.type);
        seed = seed * 1000003u ^ std::hash<std::int64_t>{}(track.idx);
        return seed * 1000003u ^ std::hash<std::optional<std::int64_t>>{}(track.aux);
    }
};
