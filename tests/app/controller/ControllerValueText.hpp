/*
 * Turns a field value into text by an overload chosen from its type; an optional uses the overload
 * of its content, or reads "none" when empty.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "time/FrameRate.hpp"

namespace tickwell::testkit {

// Field values as text, so that one table can hold fields of every kind.
inline std::string valueText(const std::string& text) { return text; }
inline std::string valueText(bool flag) { return flag ? "true" : "false"; }
inline std::string valueText(std::int64_t number) { return std::to_string(number); }
inline std::string valueText(int number) { return std::to_string(number); }
inline std::string valueText(double number) {
    char digits[32];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end pointer.
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}
inline std::string valueText(FrameRate rate) { return std::string(rate.label()); }
template <class T>
std::string valueText(const std::optional<T>& value) {
    return value ? valueText(*value) : "none";
}

}  // namespace tickwell::testkit
