/*
 * Makes, reads and writes identifiers through libuuid, and stores them in JSON as strings. Reading
 * from JSON goes through parse, so stored text meets the same checks as any other.
 */
#include "support/UUID.hpp"

#include <uuid.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace tickwell {

namespace {
constexpr std::size_t textLength = 36;
}

UUID UUID::random() {
    Bytes bytes;
    uuid_generate_random(bytes.data());
    return UUID(bytes);
}

std::optional<UUID> UUID::parse(std::string_view text) {
    // Checked before the copy, which takes exactly 36 characters. The copy is needed because a
    // string_view need not end in the NUL that uuid_parse relies on.
    if (text.size() != textLength) return std::nullopt;
    char terminated[textLength + 1];
    std::memcpy(terminated, text.data(), textLength);
    terminated[textLength] = '\0';
    Bytes bytes;
    // libuuid reads up to the first NUL, so an embedded NUL shortens the text and is refused.
    if (uuid_parse(terminated, bytes.data()) != 0) return std::nullopt;
    return UUID(bytes);
}

std::string UUID::text() const {
    char out[textLength + 1];
    uuid_unparse_upper(bytes_.data(), out);
    return std::string(out, textLength);
}

void to_json(nlohmann::json& json, const UUID& uuid) { json = uuid.text(); }

void from_json(const nlohmann::json& json, UUID& uuid) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "expected an identifier string", &json);
    const auto parsed = UUID::parse(json.get_ref<const std::string&>());
    if (!parsed) throw nlohmann::json::other_error::create(501, "not an identifier: " + json.get<std::string>(), &json);
    // Assigned last, so a refused value leaves the target as it was.
    uuid = *parsed;
}

}  // namespace tickwell
