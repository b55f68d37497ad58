#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): how stored documents carry
// byte strings.
namespace tickwell::Base64 {

std::string encode(std::span<const std::uint8_t> bytes);

// Strict: refuses characters outside the alphabet (whitespace included), missing or misplaced
// padding, and unused bits that are not zero, so one byte string has exactly one text.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace tickwell::Base64
