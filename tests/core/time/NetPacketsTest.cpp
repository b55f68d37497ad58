/*
 * Checks the packets NetPackets builds for Art-Net time code and for OSC, first against bytes
 * written out by hand and then through tshark as an outside reader. The small helpers assemble
 * expected OSC messages from text and runs of zero bytes. The last test puts both kinds of packet
 * into one capture, Art-Net first and OSC after, and finds each result again by its position in
 * that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tshark.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(NetPackets, BuildsTheArtTimeCodePacketByteForByte) {
    // The time fields run from frames up to hours, the reverse of the order in the Timecode
    // literal: 12, 30, 20 and 10 become 0x0C, 0x1E, 0x14 and 0x0A. The last byte is the rate type,
    // 1 for 25 fps.
    const NetPackets::ArtTimeCode expected{0x41, 0x72, 0x74, 0x2D, 0x4E, 0x65, 0x74, 0x00, 0x00, 0x97,
                                           0x00, 0x0E, 0x00, 0x00, 0x0C, 0x1E, 0x14, 0x0A, 0x01};
    EXPECT_EQ(NetPackets::artNet({10, 20, 30, 12}, FrameRate::fps25), expected);
}

TEST(NetPackets, TypesTheArtTimeCodeWithTheMTCRateCode) {
    const std::pair<FrameRate, std::uint8_t> rows[] = {
        {FrameRate::fps23976, 0}, {FrameRate::fps24, 0},    {FrameRate::fps25, 1},
        {FrameRate::fps2997df, 2}, {FrameRate::fps2997, 3}, {FrameRate::fps30, 3},
    };
    // Index 18 is the last of the 19 bytes. The rates 23.976 and 24 share type 0, and 29.97 and 30
    // share type 3, so the type alone does not tell a pulled-down rate from the whole one.
    for (const auto& [rate, type] : rows) EXPECT_EQ(NetPackets::artNet({}, rate)[18], type) << rate.label();
}

TEST(NetPackets, BuildsTheOSCTimeMessageByteForByte) {
    const Bytes message = NetPackets::osc("/tallowbrook/timecode", "01:02:03:04");
    // The address has 21 characters and takes 3 zeros to reach 24, the type tag takes 2 to reach
    // 4, and the 11 characters of text take 1 to reach 12: 40 bytes together.
    const Bytes expected = joined({bytesOf("/tallowbrook/timecode"), Bytes(3, 0), bytesOf(",s"), Bytes(2, 0),
                                   bytesOf("01:02:03:04"), Bytes(1, 0)});
    EXPECT_EQ(message.size(), 40u);
    EXPECT_EQ(message, expected);
}

TEST(NetPackets, EndsEveryOSCStringWithOneToFourZeroBytes) {
    struct Row {
        std::string_view address;
        std::string_view argument;
        std::size_t size;
    };
    // A string takes (length / 4 + 1) * 4 bytes, so one whose length is already a multiple of four
    // still gains four zeros: "" fills 4 bytes and "/abc" fills 8.
    const Row rows[] = {
        {"/", "", 4 + 4 + 4},      {"/a", "1", 4 + 4 + 4},     {"/ab", "12", 4 + 4 + 4},
        {"/abc", "123", 8 + 4 + 4}, {"/abcd", "1234", 8 + 4 + 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const Bytes message = NetPackets::osc(row.address, row.argument);
        ASSERT_EQ(message.size(), row.size);
        // Counted from the back, past the padded argument and the 4-byte type tag: "/abcd" with
        // "1234" gives 20 - 4 - 8 = 8. The size is asserted first because a shorter message would
        // make this unsigned subtraction wrap.
        const std::size_t addressEnd = message.size() - 4 - (row.argument.size() / 4 + 1) * 4;
        EXPECT_EQ(Bytes(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(row.address.size())),
                  bytesOf(row.address));
        for (std::size_t i = row.address.size(); i < addressEnd; ++i) EXPECT_EQ(message[i], 0) << i;
        EXPECT_EQ(Bytes(message.begin() + static_cast<std::ptrdiff_t>(addressEnd),
                        message.begin() + static_cast<std::ptrdiff_t>(addressEnd) + 4),
                  (Bytes{',', 's', 0, 0}));
        EXPECT_EQ(message.back(), 0);
    }
}

// Wireshark's dissectors share nothing with ours. Its Art-Net dissector checks the header and
// leaves the time-code body as bytes, which are read here by their documented offsets.
TEST(NetPackets, AreReadByWiresharkAsArtNetTimeCodeAndOSC) {
    struct ArtRow {
        Timecode tc;
        FrameRate rate;
    };
    const ArtRow artRows[] = {
        {{10, 20, 30, 12}, FrameRate::fps25},   {{23, 59, 59, 23}, FrameRate::fps23976},
        {{0, 1, 0, 2}, FrameRate::fps2997df},   {{12, 0, 0, 29}, FrameRate::fps30},
    };
    struct OSCRow {
        std::string address;
        std::string text;
    };
    const OSCRow oscRows[] = {
        {"/tallowbrook/timecode", "01:02:03:04"}, {"/tc", "01:02:03;04"}, {"/show/a", "23:59:59:29"},
    };

    std::vector<test::Datagram> datagrams;
    for (const ArtRow& row : artRows) {
        const auto packet = NetPackets::artNet(row.tc, row.rate);
        datagrams.push_back({6454, Bytes(packet.begin(), packet.end())});
    }
    for (const OSCRow& row : oscRows) datagrams.push_back({53000, NetPackets::osc(row.address, row.text)});

    // The order of these names fixes the column numbers used below: 0 to 3 belong to Art-Net and 4
    // to 6 to OSC.
    const auto rows = test::tsharkFields(
        datagrams, {"artnet.header.id", "artnet.header.opcode", "artnet.header.protver", "artnet.excess_bytes",
                    "osc.message.header.path", "osc.message.header.format", "osc.message.string"});
    // The loops below index rows by datagram position, so a missing row has to end the test here.
    ASSERT_EQ(rows.size(), datagrams.size()) << "tshark did not read the capture";

    for (std::size_t i = 0; i < std::size(artRows); ++i) {
        const ArtRow& row = artRows[i];
        SCOPED_TRACE(row.tc.text(row.rate.isDrop()));
        ASSERT_GE(rows[i].size(), 4u);
        EXPECT_EQ(rows[i][0], "Art-Net");
        EXPECT_EQ(rows[i][1], "0x9700");
        EXPECT_EQ(rows[i][2], "14");
        const std::string& body = rows[i][3];
        ASSERT_EQ(body.size(), 14u);  // filler, stream, frames, seconds, minutes, hours, type
        // The body is hex text that begins at packet byte 12, with two digits to a byte: offset 14
        // reads the two characters from index 4.
        auto byteAt = [&](std::size_t offset) { return std::stoi(body.substr(2 * (offset - 12), 2), nullptr, 16); };
        EXPECT_EQ(byteAt(12), 0);
        EXPECT_EQ(byteAt(13), 0);
        EXPECT_EQ(byteAt(14), row.tc.f);
        EXPECT_EQ(byteAt(15), row.tc.s);
        EXPECT_EQ(byteAt(16), row.tc.m);
        EXPECT_EQ(byteAt(17), row.tc.h);
        EXPECT_EQ(byteAt(18), row.rate.mtcCode());
    }
    for (std::size_t j = 0; j < std::size(oscRows); ++j) {
        // The OSC results follow the four Art-Net rows, so the first of them is row 4.
        const auto& fields = rows[std::size(artRows) + j];
        SCOPED_TRACE(oscRows[j].address);
        ASSERT_EQ(fields.size(), 7u);
        EXPECT_EQ(fields[4], oscRows[j].address);
        EXPECT_EQ(fields[5], ",s");
        EXPECT_EQ(fields[6], oscRows[j].text);
    }
}

}  // namespace
}  // namespace tickwell
