#include "shell/WindowSwitches.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace tickwell::WindowSwitches {

namespace {

// A whole piece read as a number (locale-free); none when any of it is not.
std::optional<double> number(std::string_view piece) {
    double value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<QSize> contentSize(const char* tbWindow) {
    if (tbWindow == nullptr) return std::nullopt;
    std::vector<double> numbers;
    std::string_view rest(tbWindow);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('x');
        const std::string_view piece = rest.substr(0, cut);
        if (!piece.empty()) {
            if (const std::optional<double> value = number(piece)) numbers.push_back(*value);
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (numbers.size() != 2) return std::nullopt;
    // Beyond any screen; the window's minimum size holds below.
    static constexpr double largest = 1 << 16;
    const auto side = [](double points) { return static_cast<int>(std::lround(std::clamp(points, 0.0, largest))); };
    return QSize(side(numbers[0]), side(numbers[1]));
}

}  // namespace tickwell::WindowSwitches
