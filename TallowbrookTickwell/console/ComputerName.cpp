/*
 * Asks the system for the host name and falls back to a fixed name when the call fails or gives
 * nothing.
 */
#include "console/ComputerName.hpp"

#include <unistd.h>

#include <climits>

namespace tickwell {

std::string computerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte stays zero, so the name is terminated even if it was cut short.
    if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    return computerName(name);
}

std::string computerName(std::string_view hostName) { return hostName.empty() ? "Linux" : std::string(hostName); }

}  // namespace tickwell
