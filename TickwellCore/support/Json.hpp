#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tickwell::Json {

using nlohmann::json;

// Stored data is read strictly: a value of the wrong JSON type is refused, never coerced
// (nlohmann would otherwise turn 1.5 into 1 or true into 1).
template <class T>
T as(const json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw json::type_error::create(302, "expected a boolean", &value);
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) throw json::type_error::create(302, "expected an integer", &value);
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw json::out_of_range::create(406, "integer out of range", &value);
            }
            return static_cast<T>(v);
        }
        const auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
            throw json::out_of_range::create(406, "integer out of range", &value);
        }
        return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw json::type_error::create(302, "expected a number", &value);
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw json::type_error::create(302, "expected a string", &value);
        return value.get<std::string>();
    } else {
        return value.get<T>();
    }
}

// A required key.
template <class T>
T read(const json& object, std::string_view key) {
    if (!object.is_object()) throw json::type_error::create(302, "expected an object", &object);
    const auto it = object.find(key);
    if (it == object.end()) throw json::out_of_range::create(403, "key '" + std::string(key) + "' not found", &object);
    return as<T>(*it);
}

// An optional key: missing and null both read as absent.
template <class T>
std::optional<T> readOptional(const json& object, std::string_view key) {
    if (!object.is_object()) throw json::type_error::create(302, "expected an object", &object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return as<T>(*it);
}

// Absent optionals are left out of stored objects.
template <class T>
void writeOptional(json& object, std::string_view key, const std::optional<T>& value) {
    if (value) object[std::string(key)] = *value;
}

}  // namespace tickwell::Json
