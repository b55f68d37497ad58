#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Consoles announce themselves in "/zDNS" datagrams; these are the pure parts of discovery.
namespace tickwell::WOI {

inline constexpr std::uint16_t discoveryPort = 13337;
inline constexpr std::string_view serviceType = "_waveslv113._tcp";

// One parsed announcement.
struct Announce {
    std::string id;
    std::string name;
    std::uint16_t port = 0;
    std::vector<std::string> addresses;  // IPv4 or IPv6 texts, in announced order
    std::vector<std::string> macs;       // normalised, sorted, no duplicates

    friend bool operator==(const Announce&, const Announce&) = default;
};

// Absent when the datagram is not a valid announcement of our service.
std::optional<Announce> announce(std::span<const std::uint8_t> datagram);

// An IPv4 or IPv6 address text without a scope suffix.
bool isIPAddress(const std::string& text);

// MAC addresses found in free texts ("00-1C-42-AA-BB-CC;001c42..."), as lower-case
// colon-separated text, sorted, without duplicates and without the all-zero address.
std::vector<std::string> macs(const std::vector<std::string>& texts);

}  // namespace tickwell::WOI
