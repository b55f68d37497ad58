#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tickwell::UTF8 {

// The bytes as UTF-8 with every maximal invalid subsequence replaced by U+FFFD: text from the
// console or its files is shown, compared and stored as text.
std::string repaired(std::span<const std::uint8_t> bytes);

}  // namespace tickwell::UTF8
