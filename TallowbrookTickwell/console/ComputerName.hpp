#pragma once

#include <string>
#include <string_view>

namespace tickwell {

// The name this program gives the computer when it introduces itself to the console: the host
// name, never empty.
std::string computerName();

// `hostName`, or "Linux" when it is empty.
std::string computerName(std::string_view hostName);

}  // namespace tickwell
