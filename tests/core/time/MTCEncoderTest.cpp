/*
 * Feeds frame ticks to the MIDI timecode encoder and compares the messages it emits, byte for byte
 * and with their sample positions. Running forwards, eight quarter-frame pieces describe one label
 * and take two frames to send, so the encoder remembers between ticks which half is due and which
 * label it belongs to. Restarts and changes of direction break into that cycle, and the tests
 * cover what is sent then.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "time/MTCEncoder.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Equality compares the positions exactly, without a tolerance. This holds because a quarter of
// the 1920-sample frame is a whole 480 samples.
struct Sent {
    Bytes message;
    double at;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Sent.
// The cast to int makes the bytes print as numbers instead of characters.
void PrintTo(const Sent& sent, std::ostream* os) {
    *os << std::hex << std::uppercase;
    for (std::uint8_t b : sent.message) *os << static_cast<int>(b) << ' ';
    *os << std::dec << "@ " << sent.at;
}

constexpr double frameLen = 1920;

// The two flags are taken in the opposite order to FrameTick, which has reverse before restart;
// swapping them would still compile.
FrameTick tick(const Timecode& tc, FrameRate rate, double startSample, bool restart = false, bool reverse = false) {
    return FrameTick{tc, rate, startSample, frameLen, reverse, restart, false};
}

// The span does not own its bytes, so each message is copied before the callback returns.
std::vector<Sent> handle(MTCEncoder& encoder, const FrameTick& t) {
    std::vector<Sent> sent;
    encoder.handle(t, [&](std::span<const std::uint8_t> message, double at) {
        sent.push_back({Bytes(message.begin(), message.end()), at});
    });
    return sent;
}

std::vector<Sent> quarterFrames(std::vector<std::uint8_t> data, double start) {
    std::vector<Sent> sent;
    for (std::size_t j = 0; j < data.size(); ++j) {
        sent.push_back({{0xF1, data[j]}, start + static_cast<double>(j) * frameLen / 4});
    }
    return sent;
}

// In the full frame, 0x21 joins rate code 1 (25 fps), shifted left by five, with hour 1. In a
// quarter frame the high nibble is the piece number and the low one its data: 0x23 is piece 2 with
// seconds 3. The full frame shares its position with piece 0.
TEST(MTCEncoder, StartsWithAFullFrameAndQuarterFramesSpreadOverTheFrame) {
    MTCEncoder encoder;
    std::vector<Sent> expected{{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7}, 1000}};
    for (const Sent& s : quarterFrames({0x04, 0x10, 0x23, 0x30}, 1000)) expected.push_back(s);
    EXPECT_EQ(handle(encoder, tick({1, 2, 3, 4}, FrameRate::fps25, 1000, true)), expected);
}

// The pieces of frame 5 finish the label of frame 4, so the frame numbers sent go from 4 straight
// to 6.
TEST(MTCEncoder, SendsPiecesFourToSevenOfThePreviousFrameThenANewBase) {
    MTCEncoder encoder;
    handle(encoder, tick({1, 2, 3, 4}, FrameRate::fps25, 0, true));
    EXPECT_EQ(handle(encoder, tick({1, 2, 3, 5}, FrameRate::fps25, frameLen)),
              quarterFrames({0x42, 0x50, 0x61, 0x72}, frameLen));
    EXPECT_EQ(handle(encoder, tick({1, 2, 3, 6}, FrameRate::fps25, 2 * frameLen)),
              quarterFrames({0x06, 0x10, 0x23, 0x30}, 2 * frameLen));
}

// Pieces 4 to 7 of 1:02:03:04 are due on this tick, but the restart abandons them and begins a new
// cycle from the new label.
TEST(MTCEncoder, ARestartInTheMiddleOfACycleSendsAFullFrameAndPiecesZeroToThree) {
    MTCEncoder encoder;
    handle(encoder, tick({1, 2, 3, 4}, FrameRate::fps25, 0, true));
    const auto sent = handle(encoder, tick({5, 0, 0, 0}, FrameRate::fps25, frameLen, true));
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], (Sent{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x25, 0x00, 0x00, 0x00, 0xF7}, frameLen}));
    EXPECT_EQ(std::vector<Sent>(sent.begin() + 1, sent.end()), quarterFrames({0x00, 0x10, 0x20, 0x30}, frameLen));
}

// MIDI timecode has four rate codes, so 23.976 shares code 0 with 24 and 29.97 non-drop shares
// code 3 with 30. Hour 23 is 0x17: piece 6 carries the 7, and piece 7 carries the code shifted
// left by one plus the high bit, at 25 fps 2 + 1 = 3, hence 0x73.
TEST(MTCEncoder, CarriesTheRateCodeInTheHoursOfEveryRate) {
    struct Row {
        FrameRate rate;
        std::uint8_t hoursByte;  // hour 10
        std::uint8_t piece7;     // hour 23: the high hour bit joins the rate code
    };
    const Row rows[] = {
        {FrameRate::fps23976, 0x0A, 0x71}, {FrameRate::fps24, 0x0A, 0x71},
        {FrameRate::fps25, 0x2A, 0x73},    {FrameRate::fps2997df, 0x4A, 0x75},
        {FrameRate::fps2997, 0x6A, 0x77},  {FrameRate::fps30, 0x6A, 0x77},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate.label());
        EXPECT_EQ(MTCEncoder::fullFrame({10, 0, 0, 0}, row.rate)[5], row.hoursByte);
        EXPECT_EQ(MTCEncoder::quarterFrame(6, {23, 0, 0, 0}, row.rate), 0x67);
        EXPECT_EQ(MTCEncoder::quarterFrame(7, {23, 0, 0, 0}, row.rate), row.piece7);
    }
    EXPECT_EQ(MTCEncoder::quarterFrame(7, {10, 0, 0, 0}, FrameRate::fps2997df), 0x74);
}

// Frame 29 is 0x1D, so piece 0 carries D and piece 1 carries 1; seconds, minutes and hours follow
// in the same way.
TEST(MTCEncoder, SplitsEveryFieldIntoLowAndHighNibbles) {
    const Timecode tc{23, 59, 58, 29};
    const std::uint8_t expected[] = {0x0D, 0x11, 0x2A, 0x33, 0x4B, 0x53, 0x67, 0x77};
    for (int piece = 0; piece < 8; ++piece) {
        EXPECT_EQ(MTCEncoder::quarterFrame(piece, tc, FrameRate::fps30), expected[piece]) << "piece " << piece;
    }
}

// The restart at index 6 adds a full frame but does not begin the count of four again, otherwise
// index 8 would send nothing.
TEST(MTCEncoder, RunningBackwardsSendsOnlyAFullFrameOnTheFirstAndEveryFourthFrame) {
    MTCEncoder encoder;
    std::vector<int> fullFrames;
    Timecode tc{1, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        const auto sent = handle(encoder, tick(tc, FrameRate::fps25, i * frameLen, i == 6, true));
        if (!sent.empty()) {
            ASSERT_EQ(sent.size(), 1u);
            const auto full = MTCEncoder::fullFrame(tc, FrameRate::fps25);
            EXPECT_EQ(sent[0], (Sent{Bytes(full.begin(), full.end()), i * frameLen}));
            fullFrames.push_back(i);
        }
        tc = tc.previous(FrameRate::fps25);
    }
    // 1st, 5th and 9th reverse frame, and the one that restarts.
    EXPECT_EQ(fullFrames, (std::vector<int>{0, 4, 6, 8}));

    // This tick does not ask for a restart; the change from reverse to forward alone brings the
    // full frame and a new cycle from piece 0.
    const auto forward = handle(encoder, tick({2, 0, 0, 0}, FrameRate::fps25, 0));
    ASSERT_EQ(forward.size(), 5u);
    EXPECT_EQ(forward[0].message.size(), 10u);
    EXPECT_EQ(std::vector<Sent>(forward.begin() + 1, forward.end()), quarterFrames({0x00, 0x10, 0x20, 0x30}, 0));
}

}  // namespace
}  // namespace tickwell
