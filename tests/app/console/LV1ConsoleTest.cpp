/*
 * Checks which address of a console is offered as its host and which name stands for the computer,
 * using plain values and no connection.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

#include "console/ComputerName.hpp"
#include "console/LV1Console.hpp"

namespace tickwell {
namespace {

TEST(LV1Console, ShowsTheFirstRoutableIPv4AddressElseTheFirstEndpointWithoutItsScope) {
    struct Case {
        std::vector<std::string> endpoints;
        std::optional<std::string> shown;
    };
    // A 169.254 or fe80 address is passed over when a routable IPv4 one follows: the third row
    // skips two entries and yields 10.0.0.5.
    const std::vector<Case> cases{
        {{"fe80::1%eth0", "192.168.1.20"}, "192.168.1.20"},
        {{"169.254.7.1", "169.254.7.2"}, "169.254.7.1"},
        {{"169.254.7.1", "fe80::1%eth0", "10.0.0.5"}, "10.0.0.5"},
        {{"fe80::1%eth0"}, "fe80::1"},
        {{"2001:db8::7", "fe80::1%eth0"}, "2001:db8::7"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const LV1Console console{"id", "FOH", 4000, c.endpoints, {}, {}};
        EXPECT_EQ(console.preferredHost(), c.shown) << ::testing::PrintToString(c.endpoints);
    }
}

TEST(ComputerName, IsTheHostNameAndNeverEmpty) {
    // Zeroed and one longer than the size passed on, so the name stays terminated at full length.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(computerName(), host);
    EXPECT_EQ(computerName(""), "Linux");
    EXPECT_EQ(computerName("Studio"), "Studio");
}

}  // namespace
}  // namespace tickwell
