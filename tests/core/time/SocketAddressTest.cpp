/*
 * Checks how network targets are read and used: address text with a port becomes a socket address
 * or nothing, port text becomes a number or nothing, and a new status starts blank. One test sends
 * a datagram between two real loopback sockets, to show that a built address works with the system
 * calls.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

#include "time/NetStatus.hpp"
#include "time/SocketAddress.hpp"

namespace tickwell {
namespace {

TEST(SocketAddress, HoldsTheIPv4AddressAndPortInNetworkOrder) {
    const auto address = socketAddress("192.168.1.255", 6454);
    ASSERT_TRUE(address.has_value());
    static_assert(sizeof(sockaddr_in) == 16);
    EXPECT_EQ(address->sin_family, AF_INET);
    // Reading single bytes makes the check independent of the host's own byte order.
    const auto* port = reinterpret_cast<const std::uint8_t*>(&address->sin_port);
    EXPECT_EQ(port[0], 0x19);  // 6454 = 0x1936
    EXPECT_EQ(port[1], 0x36);
    const auto* ip = reinterpret_cast<const std::uint8_t*>(&address->sin_addr);
    EXPECT_EQ((std::array<std::uint8_t, 4>{ip[0], ip[1], ip[2], ip[3]}), (std::array<std::uint8_t, 4>{192, 168, 1, 255}));
}

TEST(SocketAddress, RefusesPortsOutsideTheRangeAndTextThatIsNotIPv4) {
    struct Row {
        std::string text;
        int port;
    };
    // The last row is built with an explicit length of 11 to keep the zero byte and the text after
    // it. Code that read it as a C string would stop at the zero and see a valid 10.0.0.1.
    const Row rows[] = {
        {"192.168.1.10", 0},     {"192.168.1.10", -1},   {"192.168.1.10", 65536}, {"256.1.1.1", 6454},
        {"::1", 6454},           {"fe80::1", 6454},      {"", 6454},              {"1.2.3", 6454},
        {"localhost", 6454},     {" 10.0.0.1", 6454},    {"10.0.0.1 ", 6454},     {"10.0.0.1:6454", 6454},
        {"0x7f.0.0.1", 6454},    {"255.255.255.255.1", 6454},
        {std::string("10.0.0.1\0.5", 11), 6454},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(socketAddress(row.text, row.port).has_value()) << "'" << row.text << "' port " << row.port;
    }
    // Both ends of the accepted port range, 65535 and 1, with the highest and lowest IPv4
    // addresses.
    EXPECT_TRUE(socketAddress("255.255.255.255", 65535).has_value());
    EXPECT_TRUE(socketAddress("0.0.0.0", 1).has_value());
}

TEST(SocketAddress, ReachesAUDPSocketOnLoopback) {
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, and getsockname then reads it
    // back into the same structure.
    ASSERT_EQ(bind(receiver, reinterpret_cast<const sockaddr*>(&bound), sizeof bound), 0);
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(receiver, reinterpret_cast<sockaddr*>(&bound), &length), 0);

    // The bound port is in network order, and socketAddress takes it in host order.
    const auto target = socketAddress("127.0.0.1", ntohs(bound.sin_port));
    ASSERT_TRUE(target.has_value());
    const char payload[] = "tick";
    // The size of the payload includes its closing zero, 5 bytes in all, so the received text can
    // be compared as a string. A failed send ends the test before the receive, which would
    // otherwise block.
    ASSERT_EQ(sendto(sender, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&*target), sizeof *target),
              static_cast<ssize_t>(sizeof payload));
    char received[16] = {};
    EXPECT_EQ(recv(receiver, received, sizeof received, 0), static_cast<ssize_t>(sizeof payload));
    EXPECT_STREQ(received, payload);
    close(sender);
    close(receiver);
}

TEST(PortNumber, ReadsDigitsWithAnOptionalPlusUpTo65535AndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> port;
    };
    // Zero is accepted here although socketAddress refuses it as a target port. "-0" is refused
    // for its sign despite its value, and the twenty nines exceed even 64 bits, so overflow must
    // be caught and not wrap into the range.
    for (const Case& c : {Case{"53000", 53000}, Case{"+80", 80}, Case{"0", 0}, Case{"65535", 65535}, Case{"0080", 80},
                          Case{"65536", std::nullopt}, Case{"70000", std::nullopt}, Case{"abc", std::nullopt},
                          Case{"", std::nullopt}, Case{"+", std::nullopt}, Case{" 80", std::nullopt},
                          Case{"80 ", std::nullopt}, Case{"-0", std::nullopt}, Case{"++80", std::nullopt},
                          Case{"99999999999999999999", std::nullopt}}) {
        EXPECT_EQ(portNumber(c.text), c.port) << '"' << c.text << '"';
    }
}

TEST(NetStatus, StartsWithNoTargetAcceptedAndNoErrorAndComparesEveryField) {
    const NetStatus fresh;
    EXPECT_FALSE(fresh.artIPOK);
    EXPECT_FALSE(fresh.oscIPOK);
    EXPECT_EQ(fresh.artError, 0);
    EXPECT_EQ(fresh.oscError, 0);
    NetStatus changed[4];
    changed[0].artIPOK = true;
    changed[1].oscIPOK = true;
    changed[2].artError = 113;  // EHOSTUNREACH
    changed[3].oscError = 101;  // ENETUNREACH
    // Each status differs from the fresh one in a single field, so a comparison that left out a
    // field would fail here.
    for (const NetStatus& status : changed) EXPECT_NE(status, fresh);
}

}  // namespace
}  // namespace tickwell
