#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tickwell::WOI {

using Bytes = std::vector<std::uint8_t>;

// One typed argument of a console message. Each payload type stands for one wire tag:
// int32 "i", float "f", int64 "h", double "d", string "s", blob "b", bool "T"/"F", Null "N".
class Arg {
public:
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    using Value = std::variant<std::int32_t, float, std::int64_t, double, std::string, Bytes, bool, Null>;

    // Implicit, so that argument lists read as the wire does: Message("/x", {1, -1, "name"}).
    Arg(std::int32_t value) : value_(value) {}              // NOLINT(google-explicit-constructor)
    Arg(float value) : value_(value) {}                     // NOLINT(google-explicit-constructor)
    Arg(std::int64_t value) : value_(value) {}              // NOLINT(google-explicit-constructor)
    Arg(double value) : value_(value) {}                    // NOLINT(google-explicit-constructor)
    Arg(std::string value) : value_(std::move(value)) {}    // NOLINT(google-explicit-constructor)
    Arg(const char* value) : value_(std::string(value)) {}  // NOLINT(google-explicit-constructor)
    Arg(Bytes value) : value_(std::move(value)) {}          // NOLINT(google-explicit-constructor)
    Arg(bool value) : value_(value) {}                      // NOLINT(google-explicit-constructor)
    Arg(Null value) : value_(value) {}                      // NOLINT(google-explicit-constructor)

    const Value& value() const { return value_; }

    // The wire tag character.
    char tag() const;

    // An integer of either width; absent for every other kind (a float is not converted).
    std::optional<std::int64_t> intValue() const;
    // A float (widened) or a double; absent for every other kind (an integer is not converted).
    std::optional<double> doubleValue() const;
    std::optional<std::string> stringValue() const;
    std::optional<bool> boolValue() const;

    // Same kind and equal payload; numbers compare as numbers (NaN never equal, 0.0 == -0.0).
    friend bool operator==(const Arg&, const Arg&) = default;

private:
    Value value_;
};

}  // namespace tickwell::WOI
