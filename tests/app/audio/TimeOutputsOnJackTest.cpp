#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.hpp"
#include "HeapCounter.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "MidiChecks.hpp"
#include "QuarterFrameErrors.hpp"
#include "TestApplication.hpp"
#include "TickLog.hpp"
#include "UdpCapture.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "audio/AudioInput.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "faders/FaderPlayer.hpp"
#include "platform/HostClock.hpp"
#include "time/MTCEncoder.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;
using Bytes = testkit::MidiBytes;

constexpr double frameLen = 1920;  // 25 fps
constexpr std::uint64_t frameNanos = 40'000'000;
constexpr std::int64_t mtcTolerance = 48;   // samples (1 ms) an MTC message may arrive from its frame
constexpr double netTolerance = frameNanos / 2;  // how late a network packet may arrive, as a rule
constexpr const char* oscPattern = "/tallowbrook/timecode";

// What the outputs must send for the input ticks they were handed (the output clock left as it
// starts: no offset, the input's rate): the MTC messages with their host times, in the order of
// those times (equal times in the order sent), as they leave, and JACK's frame time of each.
struct ExpectedMTC {
    Bytes bytes;
    double host;
    std::optional<std::uint32_t> frame;
};
std::vector<ExpectedMTC> expectedMTC(const std::vector<testkit::TickLog::Entry>& entries) {
    std::vector<ExpectedMTC> expected;
    MTCEncoder encoder;
    for (const auto& entry : entries) {
        encoder.handle(entry.tick, [&](std::span<const std::uint8_t> message, double position) {
            expected.push_back({{message.begin(), message.end()},
                                static_cast<double>(entry.startHost) + (position - entry.tick.startSample) / jackRate * 1e9,
                                entry.clock.frame(position)});
        });
    }
    std::stable_sort(expected.begin(), expected.end(), [](const ExpectedMTC& a, const ExpectedMTC& b) { return a.host < b.host; });
    return expected;
}

// Reads MTC as a receiver does. A full frame starts a run of quarter frames from piece 0 on;
// eight pieces from piece 0 carry one time and, in piece 7, the rate code. A frame at the rate
// before a change may last past the full frame of the new rate: its last pieces then come in
// between. A message lost on the way (a cycle the device missed) shows as a gap.
struct MTCReader {
    struct FullFrame {
        Timecode tc;
        int rateCode = 0;
    };
    struct Group {
        std::size_t run = 0;  // index of the full frame that began its run
        Timecode tc;
        int rateCode = 0;
    };
    std::vector<FullFrame> fullFrames;
    std::vector<Group> groups;
    int gaps = 0;    // quarter frames that continue no run
    int strays = 0;  // messages that are no MTC at all

    explicit MTCReader(const std::vector<Bytes>& messages) {
        int piece = 0;
        std::optional<int> leftover;  // the next piece of the run before the last full frame
        std::vector<int> nibbles;
        for (const Bytes& m : messages) {
            if (m.size() == 10 && m[0] == 0xF0) {
                fullFrames.push_back({{m[5] & 0x1F, m[6], m[7], m[8]}, m[5] >> 5});
                leftover = fullFrames.size() > 1 ? std::optional(piece) : std::nullopt;
                piece = 0;
                nibbles.clear();
                continue;
            }
            if (m.size() != 2 || m[0] != 0xF1) {
                ++strays;
                continue;
            }
            if (fullFrames.empty()) {
                ++gaps;
                continue;
            }
            const int p = m[1] >> 4;
            if (p != piece && p == leftover) {
                leftover = (p + 1) % 8;
                continue;
            }
            if (p != piece) {
                ++gaps;
                nibbles.clear();
            }
            piece = (p + 1) % 8;
            if (p == static_cast<int>(nibbles.size())) nibbles.push_back(m[1] & 0x0F);
            if (nibbles.size() < 8) continue;
            const Timecode tc{nibbles[6] | (nibbles[7] & 0x01) << 4, nibbles[4] | nibbles[5] << 4, nibbles[2] | nibbles[3] << 4,
                              nibbles[0] | nibbles[1] << 4};
            groups.push_back({fullFrames.size() - 1, tc, (nibbles[7] >> 1) & 0x03});
            nibbles.clear();
        }
    }
};

// The program's outputs behind an audio input that reads LTC from a test client, through the
// program's per-frame tick. MTC goes to a test MIDI device, LTC audio to a recorder, Art-Net and
// OSC to loopback sockets.
struct TimeOutputsOnJack : ::testing::Test {
    testkit::TestApplication<> app;
    JackTestClient player{uniqueClient("player"), 1, 0};
    JackTestClient mtcDevice{uniqueClient("mtc-device"), 0, 0, true};
    JackTestClient ltcRecorder{uniqueClient("ltc-recorder"), 0, 1};
    AudioSystem audio{testkit::programClient()};
    MIDIOutput midi{audio};
    TimeOutputs outputs{audio};
    FaderPlayer faders;
    PerFrameTick tick{midi, faders, outputs};
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    testkit::TickLog log;  // the input ticks as they reached the outputs
    AudioInput input{audio};

    void SetUp() override {
        input.setOnTick([this, record = log.recorder()](const FrameTick& frame, const SampleClock& clock) {
            tick(frame, clock);
            record(frame, clock);
        });
        ASSERT_TRUE(testkit::midiReady(midi, mtcDevice));
        ASSERT_TRUE(midi.setMTC(true, MIDIDest::idOf(mtcDevice.midiInput())));
        ASSERT_TRUE(testkit::programPortConnected(mtcDevice, MIDIOutput::mtcPortName, mtcDevice.midiInput()));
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
        ASSERT_TRUE(testkit::hostClockPassed(end));
    }

    // What checks of the JACK paths allow: a few lost cycles, and a few more for every cycle that
    // the server reported missed (on a busy machine), each of which may lose or delay the
    // messages and audio of its cycle.
    int glitches() const { return testkit::glitchBudget + 2 * mtcDevice.xruns(); }

    void checkWordPlacesThroughDropOutsAtEveryPeriod(const std::function<void()>& meanwhile);
};

TEST_F(TimeOutputsOnJack, EveryOutputFollowsTheLTCInputAtItsFrameTimes) {
    switchOnLTCAndNetwork();
    std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {10, 0, 0, 0}, 20);
    const std::vector<float> jumped = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {11, 30, 0, 0}, 25);
    ltc.insert(ltc.end(), jumped.begin(), jumped.end());
    const std::size_t captureLength = ltc.size() + static_cast<std::size_t>(jackRate / 2);
    ltcRecorder.capture(0, captureLength);
    startInput(ltc);
    // The LTC output's play-out delay only grows during so short a run (a frame that came late
    // raises it) and is forgotten when the output falls silent at the end.
    double delay = 0;
    ASSERT_TRUE(eventually([&] {
        delay = std::max(delay, outputs.ltc().status().delayMS * 1e6);
        return ltcRecorder.captured() == captureLength;
    }));
    finish();

    const auto entries = log.entries();
    ASSERT_GE(entries.size(), 30u);
    const auto restarts = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.tick.restart; });
    ASSERT_GE(restarts, 2);  // locking, and the jump

    // MTC: every message of every frame, each within 1 ms of its sample, in JACK's frame time by
    // which the output places it (host times are only JACK's estimates). A cycle the device
    // missed loses its messages, as a cable pulled for a moment would.
    const std::vector<Bytes> mtc = testkit::receivedBytes(mtcDevice);
    const auto received = mtcDevice.midiReceived();
    const std::vector<ExpectedMTC> expected = expectedMTC(entries);
    std::vector<Bytes> sent;
    for (const ExpectedMTC& e : expected) sent.push_back(e.bytes);
    const auto matched = testkit::sentInOrder(mtc, sent);
    ASSERT_TRUE(matched) << "a message came that was not sent, or out of order";
    const int lost = static_cast<int>(sent.size() - mtc.size());
    int late = 0;
    for (std::size_t i = 0; i < mtc.size(); ++i) {
        const std::optional<std::uint32_t> due = expected[(*matched)[i]].frame;
        ASSERT_TRUE(due) << "ticks of our graph carry frame times";
        if (std::abs(static_cast<std::int32_t>(received[i].frame - *due)) > mtcTolerance) ++late;
    }
    EXPECT_LE(lost, glitches());
    EXPECT_LE(late, glitches());

    // Read as a receiver would: a full frame of 25 fps at each restart (the lock, the jump),
    // then quarter frames whose pieces run 0–7 over and over, each eight carrying the time of
    // every second frame.
    const MTCReader reader(mtc);
    EXPECT_LE(reader.gaps, glitches());
    EXPECT_EQ(reader.strays, 0);
    EXPECT_LE(reader.fullFrames.size(), static_cast<std::size_t>(restarts));
    EXPECT_GE(reader.fullFrames.size() + static_cast<std::size_t>(glitches()), static_cast<std::size_t>(restarts));
    for (const auto& full : reader.fullFrames) EXPECT_EQ(full.rateCode, 1);
    // The jump's full frame, unless a cycle the device missed took it: the quarter frames after
    // it then still carry the new time.
    const auto afterTheJump = [](const auto& piece) { return piece.tc.h == 11 && piece.tc.m == 30; };
    EXPECT_TRUE(std::any_of(reader.fullFrames.begin(), reader.fullFrames.end(), afterTheJump) ||
                (mtcDevice.xruns() > 0 && std::any_of(reader.groups.begin(), reader.groups.end(), afterTheJump)))
        << mtcDevice.xruns() << " cycles missed";
    int missteps = 0;
    for (std::size_t i = 0; i < reader.groups.size(); ++i) {
        const auto& group = reader.groups[i];
        EXPECT_EQ(group.rateCode, 1);
        const bool first = i == 0 || reader.groups[i - 1].run != group.run;
        const Timecode carries =
            first ? reader.fullFrames[group.run].tc : reader.groups[i - 1].tc.next(FrameRate::fps25).next(FrameRate::fps25);
        if (group.tc != carries) ++missteps;
    }
    EXPECT_GE(reader.groups.size(), 15u) << mtcDevice.xruns() << " cycles missed, " << reader.gaps << " gaps";
    EXPECT_LE(missteps, glitches());

    // Art-Net and OSC: one packet of each per frame, byte-exact, leaving at the frame's start.
    const auto arts = art.received();
    const auto oscs = osc.received();
    ASSERT_EQ(arts.size(), entries.size());
    ASSERT_EQ(oscs.size(), entries.size());
    std::vector<double> lateness;  // of every packet after its frame's start
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FrameTick& tick = entries[i].tick;
        const NetPackets::ArtTimeCode artNet = NetPackets::artNet(tick.tc, tick.rate);
        EXPECT_EQ(arts[i].bytes, Bytes(artNet.begin(), artNet.end())) << i;
        EXPECT_EQ(oscs[i].bytes, NetPackets::osc(oscPattern, tick.tc.text(false))) << i;
        for (const std::uint64_t host : {arts[i].host, oscs[i].host}) {
            lateness.push_back(static_cast<double>(host) - static_cast<double>(entries[i].startHost));
        }
    }
    std::sort(lateness.begin(), lateness.end());
    EXPECT_GE(lateness.front(), -100'000) << "a packet left before its frame began";
    // The sending thread has normal priority: on a busy machine it wakes milliseconds late, now
    // and then tens of them. Sending a frame early or late, or waiting from the wrong moment,
    // moves the bulk of the packets by a frame, which the median shows.
    EXPECT_LE(lateness[lateness.size() / 2], netTolerance) << "the slowest: " << lateness.back() / 1e6 << " ms";
    EXPECT_EQ(outputs.net().status(), (NetStatus{true, true, 0, 0}));

    // LTC audio: libltc reads the output clock's labels, each starting at its frame's time. The
    // output places them by host time, which is JACK's estimate in each client's cycle: around a
    // cycle the server missed the estimates of two clients may part for a moment.
    const auto words = testkit::LibLTC::decode(ltcRecorder.samples(), jackRate, FrameRate::fps25);
    EXPECT_GE(words.size() + static_cast<std::size_t>(glitches()) + 2, entries.size());
    int misplacedWords = 0;
    std::string misplaced;
    for (const auto& word : words) {
        const auto tick = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.tick.tc == word.tc; });
        if (tick == entries.end()) {  // a word cut by a cycle the recorder missed
            ++misplacedWords;
            misplaced += " " + word.tc.text(false) + " not sent";
            continue;
        }
        const std::uint64_t host = ltcRecorder.hostTimeOf(static_cast<std::size_t>(word.startSample));
        const double off = static_cast<double>(host) - static_cast<double>(tick->startHost);
        if (std::fabs(off - delay / 2) > testkit::jackPeriodNanos + delay / 2) {
            ++misplacedWords;
            misplaced += " " + word.tc.text(false) + " at " + std::to_string(off / 1e6) + " ms";
        }
    }
    EXPECT_LE(misplacedWords, glitches()) << "words away from their frame's start (play-out delay " << delay / 1e6 << " ms):" << misplaced;
    EXPECT_EQ(outputs.last()->tc, entries.back().tick.tc);
}

// Cycles the server skips (xruns) lose their audio but not their time: the frames after them
// keep the sample positions they have in the code, and MTC pieces keep their order.
TEST_F(TimeOutputsOnJack, LostCyclesKeepFrameTimesAndTheOrderOfMTCPieces) {
    // Where each tick's start falls in JACK's frame time, worked out in the cycle that made it.
    std::array<std::int64_t, 512> startFrames{};
    input.setOnTick([&, record = log.recorder()](const FrameTick& frame, const SampleClock& clock) {
        const jack_nframes_t cycle = jack_last_frame_time(player.client());
        if (log.size() < startFrames.size()) {
            startFrames[log.size()] = cycle + std::llround(frame.startSample - static_cast<double>(clock.firstSample));
        }
        tick(frame, clock);
        record(frame, clock);
    });
    const Timecode start{10, 0, 0, 0};
    startInput(testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 100));
    ASSERT_TRUE(eventually([&] { return log.size() >= 5; }));
    for (int gap = 0; gap < 4; ++gap) {
        const std::size_t before = log.size();
        input.loseCycles(gap + 2);  // 2 to 5 cycles: 11 to 27 ms of audio
        ASSERT_TRUE(eventually([&] { return log.size() >= before + 15; }));
    }
    finish();

    const auto entries = log.entries();
    const jack_nframes_t played = *player.playStart();
    int misplaced = 0;
    std::int64_t farthest = 0;
    for (std::size_t i = 0; i < entries.size() && i < startFrames.size(); ++i) {
        const auto j = entries[i].tick.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto off = startFrames[i] - static_cast<std::int64_t>(played) - j * static_cast<std::int64_t>(frameLen);
        if (std::abs(off) > 4) ++misplaced;
        farthest = std::max(farthest, std::abs(off));
    }
    EXPECT_GE(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.tick.flywheel; }), 4);
    // A frame placed by the samples seen alone would come as late as the audio lost before it:
    // two cycles and more here. On a busy machine a predicted frame may miss by a cycle.
    EXPECT_LT(farthest, 300);
    EXPECT_LE(misplaced, glitches());
    EXPECT_LE(testkit::TickLog::outOfSequence(entries), glitches());

    std::vector<Bytes> sent;
    for (const ExpectedMTC& e : expectedMTC(entries)) sent.push_back(e.bytes);
    const std::vector<Bytes> mtc = testkit::receivedBytes(mtcDevice);
    EXPECT_TRUE(testkit::sentInOrder(mtc, sent)) << "a message came that was not sent, or out of order";
    const MTCReader reader(mtc);
    EXPECT_LE(reader.gaps, glitches());
    EXPECT_EQ(reader.strays, 0);
    EXPECT_LE(reader.fullFrames.size(), static_cast<std::size_t>(1 + glitches()));
}

// A hold of the server (its process stopped and resumed, as a long stall of the machine does)
// loses the cycles it held, and around it jackd now and then runs a late client's cycle again or
// hands it the next cycle's frame time first. The frames the input predicts over the words lost
// keep their frame times all the same: each starts where its word would have.
TEST_F(TimeOutputsOnJack, FlywheelFramesAfterHoldsOfTheServerKeepTheirFrameTimes) {
    // The thread-sanitized run starts its servers synchronous (see ./dev): such a server waits
    // out a hold, losing no cycle, so there is nothing to predict over.
    if (std::getenv("TICKWELL_JACK_SYNC") != nullptr) GTEST_SKIP() << "a synchronous server loses no cycle to a hold";
    // At least eight holds; more while too few of them cut a word (one that falls between two
    // words, or that the server rides out, leaves nothing to predict). The count only makes sure
    // that predictions are checked: how many holds cut a word is the machine's doing, not the
    // program's.
    constexpr int minHolds = 8;
    constexpr int maxHolds = 16;
    constexpr int wantedFlywheelFrames = 4;
    constexpr std::size_t lead = 992;  // samples of silence before the first word
    const Timecode start{10, 0, 0, 0};
    std::vector<float> ltc(lead, 0.0f);
    // Longer than the most holds take, so that the code never ends (and flywheels) among them.
    const std::vector<float> code = testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 750);
    ltc.insert(ltc.end(), code.begin(), code.end());
    startInput(ltc);
    ASSERT_TRUE(eventually([&] { return log.size() >= 10; }));
    const auto flywheelFramesLogged = [&] {
        const auto entries = log.entries();
        return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.tick.flywheel; });
    };
    int holds = 0;
    while (holds < minHolds || (holds < maxHolds && flywheelFramesLogged() < wantedFlywheelFrames)) {
        testkit::signalServer(SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        testkit::signalServer(SIGCONT);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ++holds;
    }
    const std::size_t beforeEnd = log.size();
    ASSERT_TRUE(eventually([&] { return log.size() >= beforeEnd + 5; })) << "the input stopped after " << holds << " holds";
    finish();

    const jack_nframes_t played = *player.playStart() + static_cast<jack_nframes_t>(lead);
    int flywheelFrames = 0;
    std::string misplaced;
    for (const auto& entry : log.entries()) {
        if (!entry.tick.flywheel) continue;
        ++flywheelFrames;
        const auto j = entry.tick.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto due = played + static_cast<jack_nframes_t>(j * static_cast<std::int64_t>(frameLen));
        // The first sample at or after the frame's start: its word's first sample, or the next.
        const auto off = static_cast<std::int32_t>(*entry.clock.frame(entry.tick.startSample) - due);
        if (off < 0 || off > 1) misplaced += " " + entry.tick.tc.text(false) + " by " + std::to_string(off);
    }
    EXPECT_GE(flywheelFrames, wantedFlywheelFrames) << "of " << holds << " holds, too few cut a word; the server's log:\n"
                                                    << testkit::serverLogTail();
    EXPECT_EQ(misplaced, "") << "flywheel frames away from their samples, of " << flywheelFrames;
}

// MTC read from the JACK input goes out on the samples of the graph itself: each quarter frame
// on the sample where its quarter of the LTC frame begins (start + j × frameLength/4), not where
// JACK's host-time estimate of that sample, which drifts under load, would put it.
TEST_F(TimeOutputsOnJack, QuarterFramesLandOnTheirSamplesOfTheLTCInput) {
    constexpr std::int64_t tolerance = 5;  // 0.1 ms
    const Timecode start{10, 0, 0, 0};
    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 75);
    startInput(ltc);
    ASSERT_TRUE(eventually([&] { return player.played() >= ltc.size(); }));
    finish();

    // The order of the messages is checked above: here only where each lands.
    std::vector<FrameTick> ticks;
    for (const auto& entry : log.entries()) ticks.push_back(entry.tick);
    const auto errors = testkit::quarterFrameErrors(ticks, start, *player.playStart(), mtcDevice.midiReceived());
    ASSERT_GE(errors.size(), 200u);
    const auto misplaced = std::count_if(errors.begin(), errors.end(), [&](std::int64_t e) { return e > tolerance; });
    EXPECT_LE(misplaced, glitches()) << "the farthest: " << errors.back() << " samples";
    EXPECT_LE(errors[errors.size() / 2], 1) << "the median";
}

// LTC audio read from the JACK input is placed on the samples of the graph: every output word
// starts the same number of samples after its input word, whatever the machine's load and also
// where the input lost cycles (its frames are then predicted), with no word skipped or repeated.
TEST_F(TimeOutputsOnJack, LTCAudioStartsEachFrameAFixedDistanceFromItsInputFrame) {
    ASSERT_EQ(outputs.ltc().start(testkit::deviceOf(audio, ltcRecorder, true), 0), std::nullopt);
    const Timecode start{10, 0, 0, 0};
    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 150);
    const std::size_t captureLength = ltc.size() + static_cast<std::size_t>(jackRate / 2);
    ltcRecorder.capture(0, captureLength);
    startInput(ltc);
    ASSERT_TRUE(eventually([&] { return log.size() >= 10; }));
    for (int gap = 0; gap < 4; ++gap) {
        const std::size_t before = log.size();
        input.loseCycles(gap + 2);  // 2 to 5 cycles: 11 to 27 ms of audio
        ASSERT_TRUE(eventually([&] { return log.size() >= before + 20; }));
    }
    ASSERT_TRUE(eventually([&] { return ltcRecorder.captured() == captureLength; }));
    finish();
    const auto entries = log.entries();
    ASSERT_GE(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.tick.flywheel; }), 4);

    const auto words = testkit::LibLTC::decode(ltcRecorder.samples(), jackRate, FrameRate::fps25);
    ASSERT_GE(words.size(), 100u);
    const jack_nframes_t played = *player.playStart();
    const jack_nframes_t recorded = ltcRecorder.captureStart();
    std::vector<std::int64_t> offsets;  // of each output word from its input word, in samples
    int missteps = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto j = words[i].tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto out = static_cast<std::int32_t>(recorded + static_cast<jack_nframes_t>(words[i].startSample) - played);
        offsets.push_back(out - j * static_cast<std::int64_t>(frameLen));
        if (i > 0 && words[i].tc != words[i - 1].tc.next(FrameRate::fps25)) ++missteps;
    }
    std::vector<std::int64_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t fixed = sorted[sorted.size() / 2];
    const auto off = std::count_if(offsets.begin(), offsets.end(), [&](std::int64_t o) { return std::abs(o - fixed) > 1; });
    // Cycles the server itself missed on a busy machine lose their audio: only those may count.
    EXPECT_LE(off, glitches()) << "from " << sorted.front() << " to " << sorted.back() << " samples, mostly " << fixed;
    EXPECT_LE(missteps, glitches());
    // Frames reach the output about a frame ahead: each word starts on its input word's sample.
    EXPECT_LE(std::abs(fixed), 1);
}

// At every period, also one longer than half a frame: a flywheel frame is predicted at the end of
// the cycle in which its word is overdue, and may start in that very cycle; the LTC output then
// plays it after the input made it, on its sample. Each word read back, flywheel words included,
// starts the same distance from its input frame. The signal starts off a cycle's beginning, so
// that the predictions fall anywhere in a cycle. `meanwhile` runs every few milliseconds while
// the signal plays.
void TimeOutputsOnJack::checkWordPlacesThroughDropOutsAtEveryPeriod(const std::function<void()>& meanwhile) {
    // The server's own period again after the test, whatever failed.
    struct RestoredPeriod {
        JackTestClient& client;
        ~RestoredPeriod() { EXPECT_EQ(client.setBufferSize(256), 0); }
    } const restored{player};
    constexpr std::size_t lead = 992;  // samples of silence before the first word
    constexpr int words = 120;
    const Timecode start{10, 0, 0, 0};
    for (const jack_nframes_t frames : {256u, 1024u}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(player.setBufferSize(frames), 0);
        ASSERT_TRUE(eventually([&] { return jack_get_buffer_size(player.client()) == frames; }));
        // The program's order: the LTC output on before the input. Drop-outs of three words every
        // twelve: the input flywheels over each.
        std::vector<float> ltc(lead, 0.0f);
        const std::vector<float> code = testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, words);
        ltc.insert(ltc.end(), code.begin(), code.end());
        std::vector<int> dropped;
        for (int j = 12; j + 3 < words; j += 12) {
            for (int k = j; k < j + 3; ++k) dropped.push_back(k);
            std::fill_n(ltc.begin() + static_cast<std::ptrdiff_t>(lead + static_cast<std::size_t>(j) * 1920), 3 * 1920, 0.0f);
        }
        JackTestClient recorder{uniqueClient("ltc-recorder-" + std::to_string(frames)), 0, 1};
        JackTestClient source{uniqueClient("player-" + std::to_string(frames)), 1, 0};
        ASSERT_EQ(outputs.ltc().start(testkit::deviceOf(audio, recorder, true), 0), std::nullopt);
        const std::size_t captureLength = ltc.size() + static_cast<std::size_t>(jackRate / 2);
        recorder.capture(0, captureLength);
        ASSERT_EQ(input.start(testkit::deviceOf(audio, source, false), 0, 5), std::nullopt);
        source.play({ltc});
        ASSERT_TRUE(eventually([&] {
            meanwhile();
            return recorder.captured() == captureLength;
        }));
        input.stop();
        outputs.ltc().stop();

        const auto decoded = testkit::LibLTC::decode(recorder.samples(), jackRate, FrameRate::fps25);
        const jack_nframes_t played = *source.playStart() + static_cast<jack_nframes_t>(lead);
        std::vector<std::int64_t> offsets;  // of each output word from its input word, in samples
        int flywheelWords = 0;
        for (const auto& word : decoded) {
            const auto j = word.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
            const auto out = static_cast<std::int32_t>(recorder.captureStart() + static_cast<jack_nframes_t>(word.startSample) - played);
            offsets.push_back(out - j * static_cast<std::int64_t>(frameLen));
            if (std::find(dropped.begin(), dropped.end(), j) != dropped.end()) ++flywheelWords;
        }
        // Each cycle the server missed on a busy machine may cut a word or two.
        const int glitchAllowance = testkit::glitchBudget + 2 * recorder.xruns();
        ASSERT_GE(static_cast<int>(offsets.size()), words - 1 - glitchAllowance) << recorder.xruns() << " cycles missed";
        std::vector<std::int64_t> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        const std::int64_t fixed = sorted[sorted.size() / 2];
        const auto off = std::count_if(offsets.begin(), offsets.end(), [&](std::int64_t o) { return std::abs(o - fixed) > 1; });
        EXPECT_LE(off, glitchAllowance) << "from " << sorted.front() << " to " << sorted.back() << " samples, mostly " << fixed;
        EXPECT_LE(std::abs(fixed), 1);
        EXPECT_GE(flywheelWords, static_cast<int>(dropped.size()) - glitchAllowance) << "flywheel words lost";
    }
}

TEST_F(TimeOutputsOnJack, LTCAudioKeepsEveryWordOnItsSampleThroughDropOutsAtEveryPeriod) {
    checkWordPlacesThroughDropOutsAtEveryPeriod([] {});
}

// jackd now and then runs a late client's cycle a second time under the same frame time (around
// a hold of the server, or under load). The frames of the repeat were read already: fed again,
// they would put the input's timeline a period behind the frame times, and the first flywheel
// word after each repeat a period early.
TEST_F(TimeOutputsOnJack, LTCAudioKeepsEveryWordOnItsSampleWhereTheServerRunsACycleTwice) {
    auto next = std::chrono::steady_clock::now();
    checkWordPlacesThroughDropOutsAtEveryPeriod([&] {
        if (std::chrono::steady_clock::now() < next) return;
        input.repeatCycles(1);
        next += std::chrono::milliseconds(150);
    });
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

    // After the input's own full frame, one per rate change, each with its rate code, and so
    // the pieces 7 of each run.
    const MTCReader reader(testkit::receivedBytes(mtcDevice));
    EXPECT_LE(reader.gaps, glitches());
    EXPECT_EQ(reader.strays, 0);
    std::vector<int> codes;
    for (const auto& full : reader.fullFrames) codes.push_back(full.rateCode);
    const auto miscoded = std::count_if(reader.groups.begin(), reader.groups.end(),
                                        [&](const auto& group) { return group.rateCode != codes[group.run]; });
    EXPECT_GE(reader.groups.size(), 6u);
    EXPECT_LE(miscoded, glitches());
    std::vector<int> wanted{1};
    for (const FrameRate rate : FrameRate::allCases) wanted.push_back(rate.mtcCode());
    EXPECT_EQ(wanted, (std::vector<int>{1, 0, 0, 1, 3, 2, 3}));
    // Restarts of the input itself (a lost cycle) may add full frames, and a cycle the device
    // missed may take one; the changes show in order.
    auto at = codes.begin();
    std::vector<int> missing;
    for (const int code : wanted) {
        const auto found = std::find(at, codes.end(), code);
        if (found == codes.end()) {
            missing.push_back(code);
            continue;
        }
        at = found + 1;
    }
    EXPECT_LE(static_cast<int>(missing.size()), glitches()) << "no full frames with the rate codes " << ::testing::PrintToString(missing);
    EXPECT_LE(codes.size(), wanted.size() + static_cast<std::size_t>(glitches()));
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
    ASSERT_TRUE(eventually([&] { return art.count() == 2 && osc.count() == 2; }));
    // One full frame, which a cycle the device missed may take.
    EXPECT_TRUE(eventually([&] { return mtcDevice.midiCount() == 1; }) || mtcDevice.xruns() > 0);
    ASSERT_TRUE(testkit::hostClockPassed(frames.clock(3 * frameLen)));
    EXPECT_EQ(outputs.ltc().status().framesPlayed, 0);
    if (mtcDevice.midiCount() > 0 || mtcDevice.xruns() == 0) {
        EXPECT_EQ(testkit::receivedBytes(mtcDevice), (std::vector<Bytes>{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x0A, 0xF7}}));
    }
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
    ASSERT_TRUE(testkit::midiReady(midi, sceneDevice));
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(sceneDevice.midiInput()), 0));
    ASSERT_TRUE(testkit::programPortConnected(sceneDevice, MIDIOutput::scenePortName, sceneDevice.midiInput()));
    SceneCue scene(UUID::random(), {1, 0, 1, 0}, 5, "", "A scene name too long for the string's own buffer");
    midi.setCues(std::vector{scene});
    midi.setArmed(true);
    const Frames frames;
    tick(frames.at({1, 0, 0, 0}, 0, false, true), frames.clock);  // first use of every path

    Timecode tc{1, 0, 0, 1};
    {
        const testkit::HeapCounter counter;
        for (int index = 1; index <= 50; ++index, tc = tc.next(FrameRate::fps25)) tick(frames.at(tc, index), frames.clock);
        tick(frames.at(tc, 51, true), frames.clock);                   // reverse
        tick(frames.at({2, 0, 0, 0}, 52, false, true), frames.clock);  // jump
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
