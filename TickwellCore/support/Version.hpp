#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tickwell {

// Dotted version texts such as "0.12.0", as the update server sends them.

// The numbers of a version: the text split at each ".", empty pieces dropped, each piece read as
// a whole decimal integer with an optional sign. A piece that is anything else (a suffix such as
// "0-beta", a number beyond 64 bits) counts as 0.
std::vector<std::int64_t> versionNumbers(std::string_view version);

// Whether `version` is newer than `than`: the numbers compared position by position, a missing
// position counting as 0. Equal versions are not newer.
bool isNewerVersion(std::string_view version, std::string_view than);

// A version fit to stand in a file name: one to four runs of ASCII digits joined by single dots,
// and nothing else.
bool isPlainVersion(std::string_view version);

}  // namespace tickwell
