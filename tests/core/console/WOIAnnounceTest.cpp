/*
 * Encodes datagrams and checks which of them announce accepts and what it reads from them. The
 * arguments are service type, ID, a value that is not looked at, name and port, followed by texts
 * from which IP addresses and MAC addresses are picked. isIPAddress and macs are also tested
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WOITestSupport.hpp"
#include "console/WOIAnnounce.hpp"

namespace tickwell::WOI {
namespace {

Bytes datagram(std::vector<Arg> args, const char* address = "/zDNS") { return encode(Message(address, std::move(args))); }

// Takes the port as an Arg so that a test can pass a wrong kind as well as a wrong number; rest
// follows from the sixth argument on.
std::vector<Arg> announcement(Arg port, std::vector<Arg> rest = {}) {
    std::vector<Arg> args{"_waveslv113._tcp", "lv1-0042", 0, "FOH", std::move(port)};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

TEST(WOIAnnounce, ReadsAConsolesAnnouncement) {
    // The 5 is passed over, the address with a zone suffix is dropped, and three spellings of one
    // MAC address become a single lower-case entry.
    const auto parsed = announce(datagram(announcement(
        41000, {"192.168.1.20", 5, "fe80::1", "fe80::1%en0", "00-1C-42-AA-BB-CC;001c42aabbcc", "00:1c:42:aa:bb:cc",
                "10.0.0.5", "A0:B1:C2:D3:E4:F5"})));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, (Announce{"lv1-0042", "FOH", 41000, {"192.168.1.20", "fe80::1", "10.0.0.5"},
                                  {"00:1c:42:aa:bb:cc", "a0:b1:c2:d3:e4:f5"}}));
}

TEST(WOIAnnounce, AcceptsAnyArgumentTwoAndAnInt64Port) {
    for (Arg two : {Arg(0), Arg("x"), Arg(Arg::Null{}), Arg(Bytes{1})}) {
        // 65535 is the highest port number, sent here as an int64 to show that either integer
        // width will do.
        auto args = announcement(std::int64_t{65535});
        args[2] = two;
        const auto parsed = announce(datagram(args));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->port, 65535);
        EXPECT_TRUE(parsed->addresses.empty());
    }
}

TEST(WOIAnnounce, IgnoresDatagramsThatAreNoAnnouncementOfOurService) {
    auto wrongService = announcement(41000);
    wrongService[0] = "_waveslv113._tcq";
    auto numberName = announcement(41000);
    numberName[3] = 7;
    auto numberID = announcement(41000);
    numberID[1] = 7;
    // Nearly every entry departs from a good announcement in one point. A port must be an integer
    // in range, so 41000.0 is refused although its value would fit; the last entry is a bare "/z"
    // without a terminating zero.
    const Bytes refused[] = {
        datagram(wrongService),
        datagram(numberName),
        datagram(numberID),
        datagram(announcement(0)),
        datagram(announcement(70000)),
        datagram(announcement(-1)),
        datagram(announcement(41000.0)),
        datagram(announcement(41000), "/zDNS2"),
        datagram({"_waveslv113._tcp", "lv1-0042", 0, "FOH"}),
        {0x2F, 0x7A},
    };
    for (const Bytes& bytes : refused) {
        EXPECT_EQ(announce(bytes), std::nullopt);
    }
}

TEST(WOIAnnounce, TellsIPAddressesFromOtherTexts) {
    for (const char* address : {"192.168.1.20", "10.0.0.5", "fe80::1", "::1", "2001:db8::42"}) {
        EXPECT_TRUE(isIPAddress(address)) << address;
    }
    for (const char* other : {"fe80::1%en0", "192.168.1", "192.168.1.256", "lv1.local", "", "00:1c:42:aa:bb:cc"}) {
        EXPECT_FALSE(isIPAddress(other)) << other;
    }
}

TEST(WOIAnnounce, NormalisesMacAddressesFoundInText) {
    EXPECT_EQ(macs({"00-1C-42-AA-BB-CC;001c42aabbcc", "00:1c:42:aa:bb:cc"}), std::vector<std::string>{"00:1c:42:aa:bb:cc"});
    // The result is sorted, not in the order found: the address ending in 01 comes first although
    // it stands second in the text. The all-zero address is left out.
    EXPECT_EQ(macs({"ff:ee:dd:cc:bb:aa, 00:00:00:00:00:01 00:00:00:00:00:00"}),
              (std::vector<std::string>{"00:00:00:00:00:01", "ff:ee:dd:cc:bb:aa"}));
    // Single-digit groups, only five groups or the non-hex "cg" give no address, while doubled and
    // trailing colons do not spoil one.
    EXPECT_EQ(macs({"00:00:00:00:00:00", "1:2:3:4:5:6", "fe80::1%en0", "00:1c:42:aa:bb", "00:1c:42:aa:bb:cc:dd",
                    "00:1c:42:aa:bb:cg", "00::1c:42:aa:bb:cc:"}),
              (std::vector<std::string>{"00:1c:42:aa:bb:cc"}));
    EXPECT_EQ(macs({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace tickwell::WOI
