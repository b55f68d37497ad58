#pragma once

// Stand-in until the shared identifier type lands: only the interface the fader model uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tickwell {

struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    static UUID random() {
        thread_local std::mt19937_64 engine{std::random_device{}()};
        UUID id;
        for (std::size_t i = 0; i < id.bytes.size(); i += 8) {
            std::uint64_t word = engine();
            for (std::size_t j = 0; j < 8; ++j, word >>= 8) id.bytes[i + j] = static_cast<std::uint8_t>(word);
        }
        id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
        id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
        return id;
    }

    std::string text() const {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 0x0F];
        }
        return out;
    }

    static std::optional<UUID> parse(std::string_view text) {
        if (text.size() != 36) return std::nullopt;
        UUID id;
        std::size_t at = 0;
        for (std::size_t i = 0; i < id.bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) {
                if (text[at++] != '-') return std::nullopt;
            }
            int byte = 0;
            for (int half = 0; half < 2; ++half) {
                const char c = text[at++];
                int nibble = -1;
                if (c >= '0' && c <= '9') nibble = c - '0';
                if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
                if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
                if (nibble < 0) return std::nullopt;
                byte = byte * 16 + nibble;
            }
            id.bytes[i] = static_cast<std::uint8_t>(byte);
        }
        return id;
    }

    friend bool operator==(const UUID&, const UUID&) = default;
};

inline void to_json(nlohmann::json& json, const UUID& id) { json = id.text(); }

inline void from_json(const nlohmann::json& json, UUID& id) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "expected a UUID text", &json);
    const auto parsed = UUID::parse(json.get_ref<const std::string&>());
    if (!parsed) throw nlohmann::json::type_error::create(302, "not a UUID text", &json);
    id = *parsed;
}

}  // namespace tickwell

template <>
struct std::hash<tickwell::UUID> {
    std::size_t operator()(const tickwell::UUID& id) const noexcept {
        std::size_t seed = 0;
        for (std::uint8_t byte : id.bytes) seed = seed * 131u ^ byte;
        return seed;
    }
};
