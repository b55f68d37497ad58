#include "console/WOIArg.hpp"

namespace tickwell::WOI {

namespace {

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

}  // namespace

char Arg::tag() const {
    return std::visit(Overloaded{
                          [](std::int32_t) { return 'i'; },
                          [](float) { return 'f'; },
                          [](std::int64_t) { return 'h'; },
                          [](double) { return 'd'; },
                          [](const std::string&) { return 's'; },
                          [](const Bytes&) { return 'b'; },
                          [](bool value) { return value ? 'T' : 'F'; },
                          [](Null) { return 'N'; },
                      },
                      value_);
}

std::optional<std::int64_t> Arg::intValue() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) return *value;
    if (const auto* value = std::get_if<std::int64_t>(&value_)) return *value;
    return std::nullopt;
}

std::optional<double> Arg::doubleValue() const {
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
