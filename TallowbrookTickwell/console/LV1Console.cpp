/*
 * Chooses the one address to display from a console's endpoint list, scanning it front to back so
 * that earlier entries win.
 */
#include "console/LV1Console.hpp"

#include <algorithm>

namespace tickwell {

std::optional<std::string> LV1Console::preferredHost() const {
    const auto isIPv4 = [](const std::string& endpoint) { return endpoint.find(':') == std::string::npos; };
    const auto firstIPv4 = std::find_if(endpoints.begin(), endpoints.end(), isIPv4);
    if (firstIPv4 != endpoints.end()) {
        const auto routable = std::find_if(firstIPv4, endpoints.end(), [&](const std::string& endpoint) {
            return isIPv4(endpoint) && !endpoint.starts_with("169.254.");
        });
        return routable != endpoints.end() ? *routable : *firstIPv4;
    }
    if (endpoints.empty()) return std::nullopt;
    // Without a "%", find gives npos and substr keeps the whole text; "fe80::1%eth0" becomes
    // "fe80::1".
    return endpoints.front().substr(0, endpoints.front().find('%'));
}

}  // namespace tickwell
