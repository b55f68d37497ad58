#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tickwell {

// A console found on the network.
struct LV1Console {
    std::string id;                      // the console id of its announcements
    std::string name;                    // the announced name
    std::uint16_t port = 0;              // its message service's TCP port
    std::vector<std::string> endpoints;  // addresses to try, best first; IPv6 ones may carry a "%" scope
    std::chrono::steady_clock::time_point lastSeen;  // when its last announcement was handled
    std::vector<std::string> macs;       // normalised MAC addresses of the last announcement

    // The one address shown beside the console's name: the first IPv4 endpoint that is not
    // link-local, else the first IPv4 one, else the first endpoint without its scope.
    std::optional<std::string> preferredHost() const;

    friend bool operator==(const LV1Console&, const LV1Console&) = default;
};

}  // namespace tickwell
