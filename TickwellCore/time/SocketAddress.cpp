#include "time/SocketAddress.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace tickwell {

std::optional<sockaddr_in> socketAddress(std::string_view text, int port) {
    if (port < 1 || port > 65535) return std::nullopt;
    // inet_pton reads a C string: a text that does not fit, or that hides a zero byte, is no
    // address at all rather than its first part.
    std::array<char, INET_ADDRSTRLEN> cText{};
    if (text.size() >= cText.size() || text.find('\0') != std::string_view::npos) return std::nullopt;
    std::copy(text.begin(), text.end(), cText.begin());

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, cText.data(), &address.sin_addr) != 1) return std::nullopt;
    return address;
}

std::optional<std::uint16_t> portNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace tickwell
