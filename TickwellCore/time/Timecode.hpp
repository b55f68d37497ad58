#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "time/FrameRate.hpp"

namespace tickwell {

// One SMPTE time address. Any four integers can be stored; the operations say what they do
// with values outside the usual ranges.
struct Timecode {
    int h = 0;
    int m = 0;
    int s = 0;
    int f = 0;

    friend bool operator==(const Timecode&, const Timecode&) = default;

    // One frame later or earlier at `rate`, with drop-frame labelling and a 24-hour wrap.
    Timecode next(FrameRate rate) const;
    Timecode previous(FrameRate rate) const;

    // "hh:mm:ss:ff", or "hh:mm:ss;ff" when `drop`.
    std::string text(bool drop) const;

    // Frames since 00:00:00:00 at `rate`; no wrap is applied.
    std::int64_t frameNumber(FrameRate rate) const;
    // The time code of a frame count, wrapped into one day.
    static Timecode fromFrameNumber(std::int64_t frameNumber, FrameRate rate);

    // Text to a time code: 2, 4, 6 or 8 ASCII digits, right-aligned, other characters ignored.
    static std::optional<Timecode> parse(std::string_view text);
    // Completes a partly blank entry mask ("1 :2 :  :  ") to zeros; other text is returned unchanged.
    static std::string filled(std::string_view text);
    // Formats free typing into "hh:mm:ss:ff" groups.
    static std::string typing(std::string_view old, std::string_view now);

    struct Edit {
        std::string text;
        std::optional<int> caret;  // nullopt leaves the caret where the text field put it
        friend bool operator==(const Edit&, const Edit&) = default;
    };
    // One edit of a time-code entry field; `caret` counts characters of `now`. `replacedFrom` is
    // where the selection that the edit replaced began in `old` (characters), when there was one:
    // what was typed starts there even where it repeats the text it replaced.
    static Edit edit(std::string_view old, std::string_view now, int caret,
                     std::optional<int> replacedFrom = std::nullopt);
};

// Stored form: {"h","m","s","f"}, all four integers required.
void to_json(nlohmann::json& json, const Timecode& tc);
void from_json(const nlohmann::json& json, Timecode& tc);

}  // namespace tickwell

template <>
struct std::hash<tickwell::Timecode> {
    std::size_t operator()(const tickwell::Timecode& tc) const noexcept {
        std::size_t seed = 0;
        for (int part : {tc.h, tc.m, tc.s, tc.f}) seed = seed * 1000003u ^ std::hash<int>{}(part);
        return seed;
    }
};
