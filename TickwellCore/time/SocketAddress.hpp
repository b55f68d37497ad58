#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tickwell {

// A typed dotted IPv4 address and a port as a socket address (network byte order);
// nullopt when the port is outside 1–65535 or the text is not an IPv4 address.
std::optional<sockaddr_in> socketAddress(std::string_view text, int port);

// A port as typed: decimal digits with an optional leading "+", up to 65535, nothing else (no
// blanks, no "-"); none for any other text, the empty one included.
std::optional<std::uint16_t> portNumber(std::string_view text);

}  // namespace tickwell
