#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tickwell::test {

// One UDP payload sent from 127.0.0.1 to 127.0.0.1:`port`.
struct Datagram {
    std::uint16_t port;
    std::vector<std::uint8_t> payload;
};

// Writes the datagrams to a capture file and has Wireshark's dissectors read it: one row per
// datagram with the values of `fields` (empty where a field is absent). The OSC dissector is
// switched on for every port. Returns no rows when tshark cannot run.
std::vector<std::vector<std::string>> tsharkFields(const std::vector<Datagram>& datagrams,
                                                   const std::vector<std::string>& fields);

}  // namespace tickwell::test
