/*
 * Turns datagrams into a pcap file byte by byte, lets the tshark command read it and splits the
 * tab-separated output into rows. Each payload gets a UDP and an IPv4 header, then a pcap record
 * header, and the whole capture is built in memory before it is written. The file must be on disk
 * before the command starts and is removed once the pipe is closed.
 */
#include "Tshark.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tickwell::test {

namespace {

// Writes integers by shifting, so the byte order does not depend on the host: be16(0x1234) gives
// 12 34, le16 gives 34 12. Wider calls pass on unmasked values and rely on u8 to keep just the low
// 8 bits.
class Bytes {
public:
    Bytes& u8(std::uint32_t v) {
        data_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& be16(std::uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& le16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& le32(std::uint32_t v) { return le16(v).le16(v >> 16); }
    Bytes& append(const std::vector<std::uint8_t>& bytes) {
        data_.append(bytes.begin(), bytes.end());
        return *this;
    }
    const std::string& data() const { return data_; }

private:
    std::string data_;
};

// One's complement sum of big-endian 16-bit words. The checksum field must still be zero here.
// Folding has to loop because adding the carry can carry again: 0x2FFFE becomes 0x10000, then
// 0x0001.
std::uint16_t ipv4Checksum(const std::string& header) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < header.size(); i += 2) {
        sum += (static_cast<std::uint8_t>(header[i]) << 8) | static_cast<std::uint8_t>(header[i + 1]);
    }
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// A raw-IPv4 UDP packet: no link layer, UDP checksum left out (allowed over IPv4).
std::string ipPacket(const Datagram& datagram) {
    // The UDP length counts its own 8-byte header, and the IP total adds 20 more: a 12-byte
    // payload gives 20 and 40.
    const auto udpLength = static_cast<std::uint32_t>(8 + datagram.payload.size());
    Bytes ip;
    ip.u8(0x45).u8(0).be16(20 + udpLength);  // version 4, 20-byte header
    ip.be16(0).be16(0);                       // identification, no fragments
    ip.u8(64).u8(17).be16(0);                 // TTL, UDP, checksum filled in below
    ip.u8(127).u8(0).u8(0).u8(1).u8(127).u8(0).u8(0).u8(1);
    std::string header = ip.data();
    const std::uint16_t checksum = ipv4Checksum(header);
    header[10] = static_cast<char>(checksum >> 8);
    header[11] = static_cast<char>(checksum & 0xFF);

    Bytes udp;
    udp.be16(40000).be16(datagram.port).be16(udpLength).be16(0).append(datagram.payload);
    return header + udp.data();
}

void writeCapture(const std::filesystem::path& path, const std::vector<Datagram>& datagrams) {
    Bytes file;
    // pcap 2.4, UTC, no timestamp accuracy, snapshot length, LINKTYPE_RAW
    file.le32(0xA1B2C3D4).le16(2).le16(4).le32(0).le32(0).le32(65535).le32(101);
    std::string out = file.data();
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const std::string packet = ipPacket(datagrams[i]);
        const auto size = static_cast<std::uint32_t>(packet.size());
        Bytes record;
        // The index is the timestamp, which puts packets one second apart in list order. Both
        // lengths are equal because no packet is cut.
        record.le32(static_cast<std::uint32_t>(i)).le32(0).le32(size).le32(size);  // seconds, µs, lengths
        out += record.data() + packet;
    }
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the function returns.
    std::ofstream(path, std::ios::binary) << out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> values;
    std::stringstream stream(line);
    std::string value;
    while (std::getline(stream, value, '\t')) values.push_back(value);
    // getline yields nothing after a final tab, so without this "a\t" would lose its empty last
    // column.
    if (!line.empty() && line.back() == '\t') values.emplace_back();
    return values;
}

}  // namespace

std::vector<std::vector<std::string>> tsharkFields(const std::vector<Datagram>& datagrams,
                                                   const std::vector<std::string>& fields) {
    // The process id keeps test processes that run in parallel apart; calls within one process
    // share the path and must not overlap.
    const auto path =
        std::filesystem::temp_directory_path() / ("tickwell-netpackets-" + std::to_string(getpid()) + ".pcap");
    writeCapture(path, datagrams);

    // occurrence=f prints just the first value of a repeated field, which keeps one column per
    // field.
    std::string command = "tshark -n -r '" + path.string() + "' --enable-heuristic osc_udp -T fields -E occurrence=f";
    for (const std::string& field : fields) command += " -e " + field;
    command += " 2>/dev/null";

    std::vector<std::vector<std::string>> rows;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string output;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        // popen succeeds even when the shell cannot find tshark, so the failure shows up here as a
        // non-zero status, and any output already read is dropped.
        if (pclose(pipe) == 0) {
            std::stringstream lines(output);
            for (std::string line; std::getline(lines, line);) rows.push_back(splitTabs(line));
        }
    }
    std::filesystem::remove(path);
    return rows;
}

}  // namespace tickwell::test
