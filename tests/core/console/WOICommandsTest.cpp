/*
 * Compares what the command builders produce with the exact bytes for the console. The kinds
 * matter as much as the values: strip numbers and aux numbers go out as int32, gains and pans as
 * double, and switches as a bare T or F tag without data.
 */
#include <gtest/gtest.h>

#include "WOITestSupport.hpp"
#include "console/WOICommands.hpp"

namespace tickwell::WOI {
namespace {

using namespace std::string_view_literals;

TEST(WOICommands, IntroduceTheClientInTwoMessages) {
    const auto messages = handshake("Tickwell", "ABC", 6);
    // 0xFFFFFFFF is -1 as an int32; the client type comes last.
    EXPECT_EQ(encode(messages[0]),
              join({text("/handshake\0\0,iii\0\0\0\0"sv), be32(1), be32(0xFFFFFFFF), be32(6)}));
    // "Tickwell" fills eight bytes and so takes four zeros to be terminated and padded, while
    // "ABC" needs one.
    EXPECT_EQ(encode(messages[1]), text("/device_name\0\0\0\0,sss\0\0\0\0Tickwell\0\0\0\0ABC\0\0\0\0\0"sv));
    EXPECT_EQ(messages[1].args.at(2), Arg(""));
}

TEST(WOICommands, SayGoodbyeWithTheClientType) {
    // Goodbye uses the address of the handshake and differs in its first number, -1 in place of 1.
    // The client type defaults to 6, as the next check shows.
    EXPECT_EQ(encode(goodbye(0)), join({text("/handshake\0\0,iii\0\0\0\0"sv), be32(0xFFFFFFFF), be32(0xFFFFFFFF), be32(0)}));
    EXPECT_EQ(goodbye(), Message("/handshake", {-1, -1, 6}));
}

TEST(WOICommands, SetStripValuesWithIntegersAndADouble) {
    struct Row {
        const char* name;
        Message message;
        Bytes wire;
    };
    // The send gain is passed as the integer 10 and must still travel as a double,
    // 0x4024000000000000. An int32 would change the tag and shorten the data by four bytes.
    const Row rows[] = {
        {"gain", setGain(0, 4, -3.5),
         join({text("/Set/Track/Out/Gain\0,iid\0\0\0\0"sv), be32(0), be32(4), be64(0xC00C000000000000)})},
        {"pan", setPan(25, 511, -12.5),
         join({text("/Set/Track/Pan\0\0,iid\0\0\0\0"sv), be32(25), be32(511), be64(0xC029000000000000)})},
        {"mute on", setMute(1, 2, true), join({text("/Set/Track/Out/Mute\0,iiT\0\0\0\0"sv), be32(1), be32(2)})},
        {"mute off", setMute(1, 2, false), join({text("/Set/Track/Out/Mute\0,iiF\0\0\0\0"sv), be32(1), be32(2)})},
        {"send gain", setSendGain(0, 7, 63, 10),
         join({text("/Set/Aux/Send/Gain\0\0,iiid\0\0\0"sv), be32(0), be32(7), be32(63), be64(0x4024000000000000)})},
        {"send on", setSendOn(6, 0, 2, true),
         join({text("/Set/Aux/Send/On\0\0\0\0,iiiT\0\0\0"sv), be32(6), be32(0), be32(2)})},
        {"send off", setSendOn(6, 0, 2, false),
         join({text("/Set/Aux/Send/On\0\0\0\0,iiiF\0\0\0"sv), be32(6), be32(0), be32(2)})},
        {"recall", recall("Act 2"), text("/Scene/Recall\0\0\0,s\0\0Act 2\0\0\0"sv)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encode(row.message), row.wire);
        // Since Arg equality tells widths and kinds apart, this also confirms the kinds each
        // builder chose.
        EXPECT_EQ(decode(row.wire), row.message);
    }
}

}  // namespace
}  // namespace tickwell::WOI
