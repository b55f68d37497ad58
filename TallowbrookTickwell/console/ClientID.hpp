#pragma once

#include <string>

namespace tickwell {

// A fresh client id as consoles take them: a random UUID in lower-case hexadecimal, no dashes.
std::string newClientID();

}  // namespace tickwell
