#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/UserDefaults.hpp"

namespace tickwell {

// A stored number that is exactly a whole number within the range of T.
template <class T>
std::optional<T> wholeNumber(const UserDefaults& store, std::string_view key) {
    const std::optional<UserDefaults::Value> value = store.object(key);
    if (!value) return std::nullopt;
    if (const auto* integer = std::get_if<std::int64_t>(&*value)) {
        if (*integer < std::numeric_limits<T>::min() || *integer > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(*integer);
    }
    if (const auto* real = std::get_if<double>(&*value)) {
        if (!std::isfinite(*real) || std::trunc(*real) != *real || *real < std::numeric_limits<T>::min() ||
            *real > std::numeric_limits<T>::max()) {
            return std::nullopt;
        }
        return static_cast<T>(*real);
    }
    return std::nullopt;
}

// The store's integer (0 when absent), within the range of int.
inline int storedInt(const UserDefaults& store, std::string_view key) {
    const std::int64_t value = store.integer(key).value_or(0);
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace tickwell
