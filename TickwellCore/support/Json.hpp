/*
 * Converts between nlohmann JSON trees and C++ values for stored documents, choosing the form from
 * the C++ type at compile time. as() checks the JSON type before extracting and calls itself for
 * the elements of vectors and integer-keyed maps, so one bad element fails the whole read;
 * encode() builds the matching tree the same way. read(), readOptional() and writeOptional() apply
 * the two to members of an object. Types without a branch of their own fall through to nlohmann's
 * conversion, and so to their own to_json and from_json.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/Base64.hpp"

namespace tickwell::Json {

using nlohmann::json;

// Byte strings are stored as Base64 text, never as arrays of numbers.
using Bytes = std::vector<std::uint8_t>;

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Maps keyed by integers are stored as objects with decimal keys.
template <class T>
struct IsIntKeyedMap : std::false_type {};
// bool counts as an integral type but is left out, since std::from_chars does not parse it.
template <class K, class V, class C, class A>
struct IsIntKeyedMap<std::map<K, V, C, A>> : std::bool_constant<std::is_integral_v<K> && !std::is_same_v<K, bool>> {};

// A whole decimal integer: an optional "-" and digits, nothing else (no sign "+", no spaces).
template <class K>
K decimalKey(const std::string& text, const json& object) {
    K key{};
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit: "12a" yields 12 with `stop` short
    // of `end`, which the test below refuses. A number beyond K's range sets `error`, as does a
    // "-" when K is unsigned.
    const auto [stop, error] = std::from_chars(text.data(), end, key);
    if (text.empty() || error != std::errc{} || stop != end) {
        throw json::type_error::create(302, "object key '" + text + "' is not a whole number", &object);
    }
    return key;
}

}  // namespace detail

// Stored data is read strictly: a value of the wrong JSON type is refused, never coerced
// (nlohmann would otherwise turn 1.5 into 1 or true into 1).
template <class T>
T as(const json& value) {
    // Must come before the integral branch, because std::is_integral_v<bool> is true.
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw json::type_error::create(302, "expected a boolean", &value);
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) throw json::type_error::create(302, "expected an integer", &value);
        // nlohmann parses non-negative integers as unsigned, so these are compared as 64-bit
        // unsigned values: 300 read as std::uint8_t exceeds 255 and throws. Fetched as
        // std::int64_t, the largest ones would turn negative.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw json::out_of_range::create(406, "integer out of range", &value);
            }
            return static_cast<T>(v);
        }
        const auto v = value.get<std::int64_t>();
        // A tree built from signed C++ integers can hold positive values here too, hence both
        // bounds. For an unsigned T the minimum is 0, so -1 throws at the first test. `v > 0`
        // keeps negative values away from the unsigned cast, which would make them huge.
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
            throw json::out_of_range::create(406, "integer out of range", &value);
        }
        return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers are accepted too: a stored 5 reads as 5.0.
        if (!value.is_number()) throw json::type_error::create(302, "expected a number", &value);
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw json::type_error::create(302, "expected a string", &value);
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, Bytes>) {
        // Bytes is itself a vector, so this branch has to precede the vector one, which would
        // demand an array.
        if (!value.is_string()) throw json::type_error::create(302, "expected Base64 text", &value);
        auto bytes = Base64::decode(value.get_ref<const std::string&>());
        if (!bytes) throw json::other_error::create(501, "not Base64 text", &value);
        return std::move(*bytes);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!value.is_array()) throw json::type_error::create(302, "expected an array", &value);
        T list;
        list.reserve(value.size());
        for (const json& element : value) list.push_back(as<typename T::value_type>(element));
        return list;
    } else if constexpr (detail::IsIntKeyedMap<T>::value) {
        if (!value.is_object()) throw json::type_error::create(302, "expected an object", &value);
        T map;
        for (const auto& [text, element] : value.items()) {
            const auto key = detail::decimalKey<typename T::key_type>(text, value);
            // "7" and "007" name the same entry: which one was meant cannot be told.
            if (!map.emplace(key, as<typename T::mapped_type>(element)).second) {
                throw json::other_error::create(501, "object key '" + text + "' repeats an earlier key", &value);
            }
        }
        return map;
    } else {
        return value.get<T>();
    }
}

// The stored form of a value: the inverse of `as`.
template <class T>
json encode(const T& value) {
    if constexpr (std::is_same_v<T, Bytes>) {
        return Base64::encode(value);
    } else if constexpr (detail::IsVector<T>::value) {
        json list = json::array();
        // Encoding each element here, rather than handing nlohmann the whole vector, lets byte
        // strings nested inside still become Base64 text.
        for (const auto& element : value) list.push_back(encode(element));
        return list;
    } else if constexpr (detail::IsIntKeyedMap<T>::value) {
        json object = json::object();
        for (const auto& [key, element] : value) {
            // digits10 is one less than the most digits a value can have; the 3 covers that digit,
            // a sign and a spare. For std::int8_t, digits10 is 2 and "-128" takes 4 of the 5
            // places.
            char digits[std::numeric_limits<typename T::key_type>::digits10 + 3];
            const auto result = std::to_chars(std::begin(digits), std::end(digits), key);
            // to_chars writes no terminating zero, so the key is built from the range it reports.
            object[std::string(digits, result.ptr)] = encode(element);
        }
        return object;
    } else {
        return json(value);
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
    // Only a missing key or null gives nullopt; a value of the wrong type still throws from as().
    if (it == object.end() || it->is_null()) return std::nullopt;
    return as<T>(*it);
}

// Absent optionals are left out of stored objects.
template <class T>
void writeOptional(json& object, std::string_view key, const std::optional<T>& value) {
    // An absent value leaves `object` untouched, so an entry already stored under `key` stays.
    if (value) object[std::string(key)] = encode(*value);
}

}  // namespace tickwell::Json
