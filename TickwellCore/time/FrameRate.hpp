#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tickwell {

// One of the six frame rates the program knows. A value type over a plain enumeration so that
// the rate's fixed properties read as members: `rate.exact()`, `FrameRate::fps25`.
class FrameRate {
public:
    enum Case : std::uint8_t { fps23976, fps24, fps25, fps2997, fps2997df, fps30 };

    constexpr FrameRate(Case value) noexcept : value_(value) {}  // NOLINT(google-explicit-constructor)
    constexpr operator Case() const noexcept { return value_; }   // NOLINT(google-explicit-constructor)

    static const std::array<FrameRate, 6> allCases;

    // Text shown in pickers and stored in settings; a comma before decimals in both languages.
    std::string_view label() const;
    // The rate whose `label` is `text` exactly; none for any other text.
    static std::optional<FrameRate> fromLabel(std::string_view text);
    // Frames per second, exactly (24000/1001 and 30000/1001 for the pulled-down rates).
    double exact() const;
    // Frame labels per second.
    int nominal() const;
    bool isDrop() const { return value_ == fps2997df; }
    // Two-bit MTC rate code, also the Art-Net time-code type.
    int mtcCode() const;
    // Labels in one day: where frame counts wrap.
    int framesPerDay() const;

    // Label counts a second that a rate can have: 24, 25 or 30.
    static constexpr std::array<int, 3> counts{24, 25, 30};

    // The label count of the rate within 1 % of a measured frame frequency; none for code played
    // off its speed, whose count only its frame numbers can tell (30 fps at 0.8x sounds like 24).
    static std::optional<int> countNear(double measured);
    // The rate with `count` labels a second: drop-frame when the code says so (30 only); 23.976
    // and 29.97 only when a precise (averaged) measurement lies within 0.05 % of them, so code
    // played off its speed keeps the plain rate.
    static FrameRate ofCount(int count, bool drop, double measured, bool precise);

private:
    Case value_;
};

inline constexpr std::array<FrameRate, 6> FrameRate::allCases{fps23976, fps24, fps25, fps2997, fps2997df, fps30};

}  // namespace tickwell

template <>
struct std::hash<tickwell::FrameRate> {
    std::size_t operator()(tickwell::FrameRate rate) const noexcept {
        return std::hash<int>{}(static_cast<int>(static_cast<tickwell::FrameRate::Case>(rate)));
    }
};
