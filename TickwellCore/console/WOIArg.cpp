/*
 * Maps the variant in an Arg to its wire tag and to typed reads. The getters probe it with get_if,
 * so asking for the wrong kind gives an absent value and no exception.
 */
#include "console/WOIArg.hpp"

namespace tickwell::WOI {

namespace {

struct Tag {
    char operator()(std::int32_t) const { return 'i'; }
    char operator()(float) const { return 'f'; }
    char operator()(std::int64_t) const { return 'h'; }
    char operator()(double) const { return 'd'; }
    char operator()(const std::string&) const { return 's'; }
    char operator()(const Bytes&) const { return 'b'; }
    // The one kind whose tag depends on the value.
    char operator()(bool value) const { return value ? 'T' : 'F'; }
    char operator()(Arg::Null) const { return 'N'; }
};

}  // namespace

char Arg::tag() const { return std::visit(Tag{}, value_); }

std::optional<std::int64_t> Arg::intValue() const {
    // Widening keeps the sign, so -1 stays -1 and callers need not care which width arrived.
    if (const auto* value = std::get_if<std::int32_t>(&value_)) return *value;
    if (const auto* value = std::get_if<std::int64_t>(&value_)) return *value;
    return std::nullopt;
}

std::optional<double> Arg::doubleValue() const {
    // Widening is exact, but shows the float's own rounding: 0.1f reads as about 0.1000000015.
    if (const auto* value = std::get_if<float>(&value_)) return *value;
    if (const auto* value = std::get_if<double>(&value_)) return *value;
    return std::nullopt;
}

std::optional<std::string> Arg::stringValue() const {
    if (const auto* value = std::get_if<std::string>(&value_)) return *value;
    return std::nullopt;
}

std::optional<bool> Arg::boolValue() const {
    if (const auto* value = std::get_if<bool>(&value_)) return *value;
    return std::nullopt;
}

}  // namespace tickwell::WOI
