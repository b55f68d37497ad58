#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tickwell {

// A console scene list: scene number (counted from 1) to the console's scene name. Numbers are
// 64-bit so that an impossible stored number reads and can be dropped on its own.
using SceneNames = std::map<std::int64_t, std::string>;

}  // namespace tickwell
