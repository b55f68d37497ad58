#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tickwell {

// A 128-bit identifier of stored objects. Default-constructed it is the nil identifier.
class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    UUID() = default;
    explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    // A new random (version 4) identifier.
    static UUID random();
    // The 8-4-4-4-12 hexadecimal form, in either case; anything else is refused.
    static std::optional<UUID> parse(std::string_view text);

    // The 8-4-4-4-12 form in upper case.
    std::string text() const;
    const Bytes& bytes() const { return bytes_; }

    friend auto operator<=>(const UUID&, const UUID&) = default;

private:
    Bytes bytes_{};
};

// Stored form: the text form as a JSON string.
void to_json(nlohmann::json& json, const UUID& uuid);
void from_json(const nlohmann::json& json, UUID& uuid);

}  // namespace tickwell

template <>
struct std::hash<tickwell::UUID> {
    std::size_t operator()(const tickwell::UUID& uuid) const noexcept {
        // The bytes are random already (version 4); folding them is enough.
        std::size_t seed = 0;
        for (std::uint8_t byte : uuid.bytes()) seed = seed * 131u + byte;
        return seed;
    }
};
