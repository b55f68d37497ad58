#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tickwell {

// How long a console connect may take before it is given up, and how long a write may wait for
// room in the send buffer.
inline constexpr std::chrono::seconds consoleConnectTimeout{3};
inline constexpr std::chrono::seconds consoleSendTimeout{2};

// Opens a TCP connection to a console endpoint, a numeric IPv4 or IPv6 address (an IPv6 one may
// carry a "%" scope), bound to the selected adapter, without Nagle's delay, with the send time
// limit. Returns the blocking socket, or -1 with `error` set to the close reason of the attempt
// (an attempt that fails without one leaves `error` as it was).
int connectTCP(const std::string& host, std::uint16_t port, std::string& error);

}  // namespace tickwell
