#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Eventually.hpp"
#include "HeapCounter.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "TickLog.hpp"
#include "UdpCapture.hpp"
#include "audio/AudioInput.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "platform/HostClock.hpp"
#include "time/MTCEncoder.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;
using Bytes = std::vector<std::uint8_t>;

constexpr double frameLen = 1920;  // 25 fps
constexpr std::uint64_t frameNanos = 40'000'000;
constexpr double mtcTolerance = 1'000'000;  // how far from its time an MTC message may arrive
constexpr double netTolerance = 2'000'000;  // how late a network packet may arrive
constexpr const char* oscPattern = "/tallowbrook/timecode";

bool isFullFrame(const Bytes& m) { return m.size() == 10 && m[0] == 0xF0; }
bool isQuarterFrame(const Bytes& m) { return m.size() == 2 && m[0] == 0xF1; }
int fullFrameRateCode(const Bytes& m) { return m[5] >> 5; }

// What the outputs must send for the input ticks they were handed (the output clock left as it
// starts: no offset, the input's rate): the MTC messages with their host times.
struct ExpectedMTC {
    Bytes bytes;
    double host;
};
std::vector<ExpectedMTC> expectedMTC(const std::vector<testkit::TickLog::Entry>& entries) {
    std::vector<ExpectedMTC> expected;
    MTCEncoder encoder;
    for (const auto& entry : entries) {
        encoder.handle(entry.tick, [&](std::span<const std::uint8_t> message, double position) {
            expected.push_back({{message.begin(), message.end()},
                                static_cast<double>(entry.startHost) + (position - entry.tick.startSample) / jackRate * 1e9});
        });
    }
    return expected;
}

// The time that eight quarter frames from piece 0 on carry.
Timecode quarterFrameTime(const std::vector<Bytes>& pieces) {
    const auto nibble = [&](int piece) { return pieces[static_cast<std::size_t>(piece)][1] & 0x0F; };
    return {nibble(6) | (nibble(7) & 0x01) << 4, nibble(4) | nibble(5) << 4, nibble(2) | nibble(3) << 4, nibble(0) | nibble(1) << 4};
}

// The program's outputs behind an audio input that reads LTC from a test client, wired as the
// per-frame tick will be: the scene scheduler's tick, then the output clock under the time
// outputs' lock. MTC goes to a test MIDI device, LTC audio to a recorder, Art-Net and OSC to
// loopback sockets.
struct TimeOutputsOnJack : ::testing::Test {
    JackTestClient player{uniqueClient("player"), 1, 0};
    JackTestClient mtcDevice{uniqueClient("mtc-device"), 0, 0, true};
    JackTestClient ltcRecorder{uniqueClient("ltc-recorder"), 0, 1};
    AudioSystem audio{uniqueClient("program")};
    MIDIOutput midi{audio};
    TimeOutputs outputs{audio};
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    testkit::TickLog log;  // the input ticks as they reached the outputs
    AudioInput input{audio};

    void SetUp() override {
        input.setOnTick([this, record = log.recorder()](const FrameTick& tick, const SampleClock& clock) {
            midi.schedulerTick(tick, clock);
            outputs.handle(tick, midi, clock);
            record(tick, clock);
        });
        ASSERT_TRUE(midi.setMTC(true, MIDIDest::idOf(mtcDevice.midiInput())));
    }

    void switchOnLTCAndNetwork() {
        ASSERT_EQ(outputs.ltc().start(testkit::deviceOf(audio, ltcRecorder, true), 0), std::nullopt);
        outputs.net().setTargets({art.address(), osc.address(), oscPattern, true, true, true, true});
    }

    void startInput(const std::vector<float>& ltc) {
        ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 0, 5), std::nullopt);
        player.play({ltc});
    }

    // Stops the input and waits until what its last tick sent has left.
    void finish() {
        input.stop();
        ASSERT_GT(log.size(), 0u);
        const std::uint64_t end = log.entries().back().startHost + 2 * frameNanos;
        ASSERT_TRUE(eventually([&] { return HostClock::now() > end; }));
    }

    std::vector<Bytes> mtcReceived() const {
        std::vector<Bytes> all;
        for (const auto& message : mtcDevice.midiReceived()) all.emplace_back(message.bytes().begin(), message.bytes().end());
        return all;
    }
};

TEST_F(TimeOutputsOnJack, EveryOutputFollowsTheLTCInputAtItsFrameTimes) {
    switchOnLTCAndNetwork();
    std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {10, 0, 0, 0}, 20);
    const std::vector<float> jumped = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {11, 30, 0, 0}, 25);
    ltc.insert(ltc.end(), jumped.begin(), jumped.end());
    const std::size_t captureLength = ltc.size() + static_cast<std::size_t>(jackRate / 2);
    ltcRecorder.capture(0, captureLength);
    startInput(ltc);
    ASSERT_TRUE(eventually([&] { return ltcRecorder.captured() == captureLength; }));
    finish();

    const auto entries = log.entries();
    ASSERT_GE(entries.size(), 30u);
    const auto restarts = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.tick.restart; });
    ASSERT_GE(restarts, 2);  // locking, and the jump

    // MTC: every message of every frame, each within 1 ms of the host time of its sample.
    const std::vector<Bytes> mtc = mtcReceived();
    const std::vector<ExpectedMTC> expected = expectedMTC(entries);
    ASSERT_EQ(mtc.size(), expected.size());
    int late = 0;
    const auto received = mtcDevice.midiReceived();
    for (std::size_t i = 0; i < mtc.size(); ++i) {
        ASSERT_EQ(mtc[i], expected[i].bytes) << i;
        if (std::fabs(static_cast<double>(received[i].host) - expected[i].host) > mtcTolerance) ++late;
    }
    EXPECT_LE(late, testkit::glitchBudget);

    // Read as a receiver would: a full frame of 25 fps at each restart, then quarter frames
    // whose pieces run 0–7 over and over, each group of eight carrying the time of every
    // second frame.
    ASSERT_TRUE(isFullFrame(mtc[0]));
    int fullFrames = 0;
    int piece = 0;
    std::vector<Bytes> group;
    std::optional<Timecode> previous;
    for (const Bytes& m : mtc) {
        if (isFullFrame(m)) {
            ++fullFrames;
            EXPECT_EQ(fullFrameRateCode(m), 1);
            piece = 0;
            group.clear();
            previous.reset();
            continue;
        }
        ASSERT_TRUE(isQuarterFrame(m));
        EXPECT_EQ(m[1] >> 4, piece);
        piece = (piece + 1) % 8;
        group.push_back(m);
        if (group.size() < 8) continue;
        EXPECT_EQ((group[7][1] >> 1) & 0x03, 1);  // the rate code in piece 7
        const Timecode carried = quarterFrameTime(group);
        if (previous) {
            EXPECT_EQ(carried, previous->next(FrameRate::fps25).next(FrameRate::fps25));
        }
        previous = carried;
        group.clear();
    }
    EXPECT_EQ(fullFrames, restarts);
    const auto afterJump = std::find_if(mtc.begin(), mtc.end(), [](const Bytes& m) { return isFullFrame(m) && (m[5] & 0x1F) == 11; });
    ASSERT_NE(afterJump, mtc.end());
    EXPECT_EQ((*afterJump)[6], 30);

    // Art-Net and OSC: one packet of each per frame, byte-exact, leaving at the frame's start.
    const auto arts = art.received();
    const auto oscs = osc.received();
    ASSERT_EQ(arts.size(), entries.size());
    ASSERT_EQ(oscs.size(), entries.size());
    int netLate = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FrameTick& tick = entries[i].tick;
        const NetPackets::ArtTimeCode artNet = NetPackets::artNet(tick.tc, tick.rate);
        EXPECT_EQ(arts[i].bytes, Bytes(artNet.begin(), artNet.end())) << i;
        EXPECT_EQ(oscs[i].bytes, NetPackets::osc(oscPattern, tick.tc.text(false))) << i;
        const auto start = static_cast<double>(entries[i].startHost);
        for (const double host : {static_cast<double>(arts[i].host), static_cast<double>(oscs[i].host)}) {
            EXPECT_GE(host, start - 100'000) << i;  // clock noise
            if (host > start + netTolerance) ++netLate;
        }
    }
    // A thread of normal priority, as the sending one is, now and then wakes a few milliseconds
    // late on a loaded machine; a fault (a frame early or late) shows on nearly every packet.
    EXPECT_LE(netLate, testkit::glitchBudget + static_cast<int>(entries.size()) / 10);
    EXPECT_EQ(outputs.net().status(), (NetStatus{true, true, 0, 0}));

    // LTC audio: libltc reads the output clock's labels, each starting at its frame's time.
    const auto words = testkit::LibLTC::decode(ltcRecorder.samples(), jackRate, FrameRate::fps25);
    EXPECT_GE(words.size() + testkit::glitchBudget + 2, entries.size());
    for (const auto& word : words) {
        const auto tick = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.tick.tc == word.tc; });
        ASSERT_NE(tick, entries.end()) << word.tc.text(false);
        const std::uint64_t host = ltcRecorder.hostTimeOf(static_cast<std::size_t>(word.startSample));
        EXPECT_NEAR(static_cast<double>(host), static_cast<double>(tick->startHost), testkit::jackPeriodNanos) << word.tc.text(false);
    }
    EXPECT_EQ(outputs.last()->tc, entries.back().tick.tc);
}

TEST_F(TimeOutputsOnJack, MTCCarriesTheRateCodeOfEveryOutputRate) {
    startInput(testkit::LibLTC::encode(jackRate, FrameRate::fps25, {10, 0, 0, 0}, 50));
    ASSERT_TRUE(eventually([&] { return log.size() >= 3; }));
    for (const FrameRate rate : FrameRate::allCases) {
        const std::size_t before = log.size();
        outputs.setClock(rate, {}, false);
        ASSERT_TRUE(eventually([&] { return log.size() >= before + 4; }));
    }
    finish();

    // After the input's own full frame, one per rate change, each followed by quarter frames
    // from piece 0 whose piece 7 carries the same rate code. A frame at the rate before a change
    // may last past the first frame at the new rate: its last pieces then come in between.
    struct Sequence {
        int piece = 0;
        int code = 0;
    };
    std::vector<int> codes;
    std::optional<Sequence> current;
    std::optional<Sequence> before;
    for (const Bytes& m : mtcReceived()) {
        if (isFullFrame(m)) {
            codes.push_back(fullFrameRateCode(m));
            before = current;
            current = Sequence{0, codes.back()};
            continue;
        }
        ASSERT_TRUE(isQuarterFrame(m));
        ASSERT_TRUE(current);
        const int piece = m[1] >> 4;
        Sequence& sequence = piece == current->piece || !before ? *current : *before;
        EXPECT_EQ(piece, sequence.piece);
        if (piece == 7) {
            EXPECT_EQ((m[1] >> 1) & 0x03, sequence.code);
        }
        sequence.piece = (piece + 1) % 8;
    }
    std::vector<int> wanted{1};
    for (const FrameRate rate : FrameRate::allCases) wanted.push_back(rate.mtcCode());
    EXPECT_EQ(wanted, (std::vector<int>{1, 0, 0, 1, 3, 2, 3}));
    // Restarts of the input itself (a lost cycle) may add full frames; the changes show in order.
    auto at = codes.begin();
    for (const int code : wanted) {
        at = std::find(at, codes.end(), code);
        ASSERT_NE(at, codes.end()) << "no full frame with rate code " << code;
        ++at;
    }
    EXPECT_LE(codes.size(), wanted.size() + testkit::glitchBudget);
}

// Frames handed straight to the outputs, starting a little ahead of now.
struct Frames {
    SampleClock clock{HostClock::now() + 100'000'000, 0, jackRate};

    FrameTick at(const Timecode& tc, int index, bool reverse = false, bool restart = false) const {
        return FrameTick{tc, FrameRate::fps25, index * frameLen, frameLen, reverse, restart, false};
    }
};

TEST_F(TimeOutputsOnJack, AReverseFrameReachesMTCAndTheNetworkButNotTheLTCAudio) {
    switchOnLTCAndNetwork();
    const Frames frames;
    outputs.handle(frames.at({1, 0, 0, 10}, 0, true, true), midi, frames.clock);
    outputs.handle(frames.at({1, 0, 0, 9}, 1, true), midi, frames.clock);
    ASSERT_TRUE(eventually([&] { return art.count() == 2 && osc.count() == 2 && mtcDevice.midiCount() == 1; }));
    ASSERT_TRUE(eventually([&] { return HostClock::now() > frames.clock(3 * frameLen); }));
    EXPECT_EQ(outputs.ltc().status().framesPlayed, 0);
    EXPECT_EQ(mtcReceived(), (std::vector<Bytes>{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x0A, 0xF7}}));
    EXPECT_TRUE(outputs.last()->reverse);

    // A forward frame plays.
    outputs.handle(frames.at({1, 0, 0, 9}, 6, false, true), midi, frames.clock);
    ASSERT_TRUE(eventually([&] { return outputs.ltc().status().framesPlayed == 1; }));
}

TEST_F(TimeOutputsOnJack, ChangingTheOutputClockRestartsItsSequenceOnlyWhenSomethingChanged) {
    const Frames frames;
    int index = 0;
    Timecode tc{1, 0, 0, 0};
    const auto next = [&] {
        outputs.handle(frames.at(tc, index++), midi, frames.clock);
        tc = tc.next(FrameRate::fps25);
        return *outputs.last();
    };
    EXPECT_FALSE(next().restart);
    outputs.setClock(std::nullopt, {}, false);  // as it was
    EXPECT_FALSE(next().restart);
    const Timecode tenSeconds{0, 0, 10, 0};
    outputs.setClock(std::nullopt, tenSeconds, false);
    FrameTick out = next();
    EXPECT_TRUE(out.restart);
    EXPECT_EQ(out.tc, (Timecode{1, 0, 10, 2}));
    outputs.setClock(std::nullopt, tenSeconds, false);
    EXPECT_FALSE(next().restart);
    outputs.setClock(std::nullopt, tenSeconds, true);  // the sign alone
    out = next();
    EXPECT_TRUE(out.restart);
    EXPECT_EQ(out.tc, (Timecode{0, 59, 50, 4}));
    outputs.setClock(FrameRate::fps25, tenSeconds, true);  // the input's rate, named
    EXPECT_TRUE(next().restart);
}

TEST_F(TimeOutputsOnJack, TheTickPathAllocatesNothing) {
    switchOnLTCAndNetwork();
    JackTestClient sceneDevice(uniqueClient("scene-device"), 0, 0, true);
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(sceneDevice.midiInput()), 0));
    SceneCue scene(UUID::random(), {1, 0, 1, 0}, 5, "", "A scene name too long for the string's own buffer");
    midi.setCues(std::vector{scene});
    midi.setArmed(true);
    const Frames frames;
    const auto tick = [&](const FrameTick& t) {
        midi.schedulerTick(t, frames.clock);
        outputs.handle(t, midi, frames.clock);
    };
    tick(frames.at({1, 0, 0, 0}, 0, false, true));  // first use of every path

    Timecode tc{1, 0, 0, 1};
    {
        const testkit::HeapCounter counter;
        for (int index = 1; index <= 50; ++index, tc = tc.next(FrameRate::fps25)) tick(frames.at(tc, index));
        tick(frames.at(tc, 51, true));                   // reverse
        tick(frames.at({2, 0, 0, 0}, 52, false, true));  // jump
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    // The scene went out on its tick, and every output ran.
    EXPECT_EQ(midi.schedulerStatus().lastSent->scene, 5);
    ASSERT_TRUE(eventually([&] { return sceneDevice.midiCount() == 1 && art.count() > 0 && osc.count() > 0; }));
    EXPECT_GT(midi.sent(), 200u);
}

}  // namespace
}  // namespace tickwell
