/*
 * Parses discovery datagrams and picks the IP and MAC addresses out of their texts. announce()
 * decodes the datagram, checks the leading arguments, then sorts the remaining texts with
 * isIPAddress(): matches become addresses, the rest go through macs(). No state is kept between
 * calls.
 */
#include "console/WOIAnnounce.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <set>

#include "console/WOI.hpp"

namespace tickwell::WOI {

namespace {

// The pieces are views into `text`, which must outlive them. Empty pieces are dropped, so "a, b"
// split at spaces and commas gives just "a" and "b".
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        // With no separator left, `end` is the text's size, and the step past it ends the loop.
        start = end + 1;
    }
    return pieces;
}

// ASCII only, whatever the process locale.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isHexPair(std::string_view part) { return part.size() == 2 && isHexDigit(part[0]) && isHexDigit(part[1]); }

}  // namespace

std::optional<Announce> announce(std::span<const std::uint8_t> datagram) {
    const auto message = decode(datagram);
    if (!message || message->address != "/zDNS" || message->args.size() < 5) return std::nullopt;
    const auto& args = message->args;
    const auto service = args[0].stringValue();
    auto id = args[1].stringValue();
    auto name = args[3].stringValue();
    const auto port = args[4].intValue();
    // An absent service compares unequal to serviceType, so an argument that is not a string is
    // refused here too. The port range is checked before the value is narrowed to 16 bits.
    if (service != serviceType || !id || !name || !port || *port < 1 || *port > 65535) return std::nullopt;

    Announce result{std::move(*id), std::move(*name), static_cast<std::uint16_t>(*port), {}, {}};
    std::vector<std::string> others;
    for (std::size_t k = 5; k < args.size(); ++k) {
        auto text = args[k].stringValue();
        if (!text) continue;
        (isIPAddress(*text) ? result.addresses : others).push_back(std::move(*text));
    }
    result.macs = macs(others);
    return result;
}

bool isIPAddress(const std::string& text) {
    // Sixteen bytes hold an IPv6 address, the larger of the two; only the result of the parse is
    // used.
    unsigned char address[16];
    return inet_pton(AF_INET, text.c_str(), address) == 1 || inet_pton(AF_INET6, text.c_str(), address) == 1;
}

std::vector<std::string> macs(const std::vector<std::string>& texts) {
    // The set sorts and removes duplicates. Texts are lowered before insertion, so
    // 00-1C-42-AA-BB-CC and 00:1c:42:aa:bb:cc count as one.
    std::set<std::string> found;
    for (const std::string& text : texts) {
        for (std::string_view piece : split(text, " ,;")) {
            const auto parts = split(piece, ":-");
            // Twelve digits without separators form a single part and are passed over.
            if (parts.size() != 6 || !std::all_of(parts.begin(), parts.end(), isHexPair)) continue;
            std::string mac;
            for (std::string_view part : parts) {
                if (!mac.empty()) mac += ':';
                for (char c : part) mac += lowered(c);
            }
            if (mac != "00:00:00:00:00:00") found.insert(std::move(mac));
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace tickwell::WOI
