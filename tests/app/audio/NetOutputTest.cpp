/*
 * Drives NetOutput against two loopback UDP receivers and checks what arrives, when, and which
 * errors are reported. A test chooses targets, hands over frames placed relative to a clock
 * reading, then polls until the packets or status values appear, since sending happens on another
 * thread. Packet bytes are compared with literals and arrival times with the frame's start on the
 * host clock. The last test uses a destination that cannot be sent to and follows its error
 * through later target changes.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cerrno>
#include <cmath>
#include <string_view>

#include "Eventually.hpp"
#include "UdpCapture.hpp"
#include "audio/NetOutput.hpp"
#include "platform/HostClock.hpp"

namespace tickwell {
namespace {

using namespace std::string_view_literals;
using testkit::eventually;
using testkit::UdpCapture;

constexpr double rate = 48000;
constexpr double frameLen = 1920;                 // 25 fps
// How late a packet may arrive: a sending thread of normal priority wakes some milliseconds late
// on a busy machine, while a fault shows as a frame (40 ms) early or late. The end-to-end test
// judges the timing closely.
constexpr std::uint64_t toleranceNanos = 30'000'000;

// Copies the whole view, zero bytes included, so the OSC literals need the sv suffix: a plain C
// string would end at its first padding byte.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Output frames whose start lies `lead` nanoseconds after now.
struct Frames {
    // Read once at construction, so time spent between building Frames and sending eats into every
    // lead.
    SampleClock clock{HostClock::now(), 0, rate};

    FrameTick at(const Timecode& tc, FrameRate frameRate, std::int64_t leadNanos) const {
        // A lead of 30 ms becomes sample 1440, which the clock turns back into hostFirst + 30 ms.
        // The length stays at 1920 samples for other frame rates too, as the checks look only at
        // the start.
        return FrameTick{tc, frameRate, static_cast<double>(leadNanos) * rate / 1e9, frameLen, false, false, false};
    }
};

struct NetOutputOnLoopback : ::testing::Test {
    UdpCapture art;
    UdpCapture osc;
    // Declared after the receivers, so it is destroyed before them.
    NetOutput output;

    void target(bool artOn, bool oscOn, const std::string& pattern = "/tallowbrook/timecode") {
        output.setTargets({artOn ? std::optional(art.address()) : std::nullopt, oscOn ? std::optional(osc.address()) : std::nullopt,
                           pattern, true, true, artOn, oscOn});
    }
};

TEST_F(NetOutputOnLoopback, SendsArtNetAndOSCByteExactAtEachFramesStartTime) {
    target(true, true);
    const Frames frames;
    // One 25 fps frame (40 ms) apart, and all ahead of now, so a packet sent on handover would
    // show up as early.
    const std::int64_t leads[] = {30'000'000, 70'000'000, 110'000'000};
    output.sendNetFrame(frames.at({10, 20, 30, 12}, FrameRate::fps25, leads[0]), frames.clock);
    output.sendNetFrame(frames.at({1, 2, 3, 4}, FrameRate::fps2997df, leads[1]), frames.clock);
    output.sendNetFrame(frames.at({23, 59, 59, 23}, FrameRate::fps24, leads[2]), frames.clock);
    ASSERT_TRUE(eventually([&] { return art.count() == 3 && osc.count() == 3; }));

    const auto arts = art.received();
    const auto oscs = osc.received();
    // The timecode sits in reverse order after the header: frames 0x0C, seconds 0x1E, minutes
    // 0x14, hours 0x0A, then the rate type, 1 for 25 fps.
    EXPECT_EQ(arts[0].bytes, (std::vector<std::uint8_t>{0x41, 0x72, 0x74, 0x2D, 0x4E, 0x65, 0x74, 0x00, 0x00, 0x97, 0x00, 0x0E,
                                                        0x00, 0x00, 0x0C, 0x1E, 0x14, 0x0A, 0x01}));
    EXPECT_EQ(arts[1].bytes[18], 2);  // 29.97 drop-frame
    EXPECT_EQ(arts[2].bytes[18], 0);  // 24
    // OSC pads strings with zeros to a multiple of four: 21 characters take three, the 11 of the
    // timecode one. The literal is split because "\0" followed by "10" would be read as one octal
    // escape.
    EXPECT_EQ(oscs[0].bytes, bytes("/tallowbrook/timecode\0\0\0,s\0\0" "10:20:30:12\0"sv));
    // Drop-frame timecode has a semicolon before the frames.
    EXPECT_EQ(oscs[1].bytes, bytes("/tallowbrook/timecode\0\0\0,s\0\0" "01:02:03;04\0"sv));
    EXPECT_EQ(oscs[2].bytes, bytes("/tallowbrook/timecode\0\0\0,s\0\0" "23:59:59:23\0"sv));
    for (std::size_t i = 0; i < 3; ++i) {
        const auto due = static_cast<double>(frames.clock.hostFirst + static_cast<std::uint64_t>(leads[i]));
        // Centred half the tolerance after the due time, so the accepted window runs from due to
        // due + 30 ms and nothing early passes.
        EXPECT_NEAR(static_cast<double>(arts[i].host), due + toleranceNanos / 2.0, toleranceNanos / 2.0) << i;
        EXPECT_NEAR(static_cast<double>(oscs[i].host), due + toleranceNanos / 2.0, toleranceNanos / 2.0) << i;
    }
}

TEST_F(NetOutputOnLoopback, SendsAFrameWhoseStartHasPassedAtOnce) {
    target(true, false);
    const Frames frames;
    const std::uint64_t handed = HostClock::now();
    output.sendNetFrame(frames.at({1, 0, 0, 0}, FrameRate::fps25, -40'000'000), frames.clock);
    ASSERT_TRUE(eventually([&] { return art.count() == 1; }));
    EXPECT_LT(art.received()[0].host, handed + toleranceNanos);
}

TEST_F(NetOutputOnLoopback, BuildsAndSendsNothingWhileBothOutputsAreOff) {
    const Frames frames;
    target(false, false);
    output.sendNetFrame(frames.at({1, 0, 0, 0}, FrameRate::fps25, 0), frames.clock);
    target(false, true, "/t");
    // This frame doubles as a marker: once it has arrived as the only OSC packet, the frame handed
    // over before it was dropped, not just slow.
    output.sendNetFrame(frames.at({1, 0, 0, 1}, FrameRate::fps25, 0), frames.clock);
    ASSERT_TRUE(eventually([&] { return osc.count() == 1; }));
    EXPECT_EQ(osc.received()[0].bytes, bytes("/t\0\0,s\0\0" "01:00:00:01\0"sv));
    EXPECT_EQ(art.count(), 0u);
}

TEST_F(NetOutputOnLoopback, KeepsTheErrnoOfAFailedSendUntilTheNextGoodOne) {
    sockaddr_in nowhere = art.address();
    nowhere.sin_port = 0;  // loopback refuses to send to port 0
    const Frames frames;
    output.setTargets({nowhere, nowhere, "/t", true, false, true, true});
    output.sendNetFrame(frames.at({1, 0, 0, 0}, FrameRate::fps25, 0), frames.clock);
    ASSERT_TRUE(eventually([&] { return output.status().artError != 0 && output.status().oscError != 0; }));
    EXPECT_EQ(output.status(), (NetStatus{true, false, EINVAL, EINVAL}));

    // A good Art-Net send clears its error; OSC, still failing, keeps its own.
    output.setTargets({art.address(), nowhere, "/t", true, false, true, true});
    output.sendNetFrame(frames.at({1, 0, 0, 1}, FrameRate::fps25, 0), frames.clock);
    ASSERT_TRUE(eventually([&] { return art.count() == 1; }));
    // Needs its own wait, as the packet can arrive before the sender has recorded its success.
    ASSERT_TRUE(eventually([&] { return output.status().artError == 0; }));
    EXPECT_EQ(output.status().oscError, EINVAL);

    // Switching an output off forgets its error.
    output.setTargets({art.address(), std::nullopt, "/t", true, false, true, false});
    // Checked without waiting, so setTargets itself has to clear the error before it returns.
    EXPECT_EQ(output.status(), (NetStatus{true, false, 0, 0}));
}

}  // namespace
}  // namespace tickwell
