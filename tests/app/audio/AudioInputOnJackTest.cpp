#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "TickLog.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "audio/AudioInput.hpp"
#include "audio/LTCOutput.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;

constexpr jack_nframes_t frameSamples = 1920;  // 25 fps

std::optional<AudioDeviceInfo> find(const std::vector<AudioDeviceInfo>& devices, const std::string& uid) {
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const AudioDeviceInfo& d) { return d.uid == uid; });
    if (it == devices.end()) return std::nullopt;
    return *it;
}

TEST(AudioDeviceInfoOnJack, ListsOtherClientsAsDevicesWithTheirPortsAsChannels) {
    JackTestClient player(uniqueClient("player"), 2, 0);
    JackTestClient recorder(uniqueClient("recorder"), 0, 3);
    AudioSystem audio(testkit::programClient());
    LTCOutput output(audio);  // gives our own client a port that could pass for a device
    ASSERT_EQ(output.start(testkit::deviceOf(audio, recorder, true), 0), std::nullopt);
    testkit::deviceOf(audio, player, false);
    ASSERT_TRUE(eventually([&] { return testkit::programPortSeenBy(recorder, "LTC out") != nullptr; }));

    const auto outputs = AudioDeviceInfo::list(audio, true);
    const auto inputs = AudioDeviceInfo::list(audio, false);
    const auto played = find(inputs, player.name());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->name, player.name());
    EXPECT_EQ(played->channels, (std::vector<std::string>{"1: out_1", "2: out_2"}));
    EXPECT_EQ(played->sampleRate, jackRate);
    EXPECT_NE(played->objectID, 0u);
    EXPECT_EQ(find(outputs, recorder.name())->channels, (std::vector<std::string>{"1: in_1", "2: in_2", "3: in_3"}));
    EXPECT_EQ(find(inputs, "system")->channels, (std::vector<std::string>{"1: capture_1", "2: capture_2"}));
    // A client offers only what its ports can do, and ours is never a device.
    EXPECT_FALSE(find(inputs, recorder.name()));
    EXPECT_FALSE(find(outputs, player.name()));
    EXPECT_FALSE(find(inputs, testkit::programClient()));
    EXPECT_FALSE(find(outputs, testkit::programClient()));
}

TEST(AudioDeviceInfoOnJack, SortsByNameIgnoringCaseAndKeepsJacksOrderForEqualNames) {
    const std::string name = uniqueClient("zz-Case");
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    JackTestClient lower(name, 1, 0);
    JackTestClient shouting(upper, 1, 0);
    JackTestClient first(uniqueClient("aa-first"), 1, 0);
    AudioSystem audio(testkit::programClient());
    testkit::deviceOf(audio, first, false);

    std::vector<std::string> names;
    for (const auto& device : AudioDeviceInfo::list(audio, false)) {
        if (device.name.find(std::to_string(getpid())) != std::string::npos) names.push_back(device.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{first.name(), lower.name(), shouting.name()}));
}

// An input on a test client with two channels.
struct AudioInputOnJack : ::testing::Test {
    JackTestClient player{uniqueClient("player"), 2, 0};
    AudioSystem audio{testkit::programClient()};
    testkit::TickLog log;
    AudioInput input{audio};

    void SetUp() override { input.setOnTick(log.recorder()); }
};

// The clock a tick came with, and JACK's time of the clock's first frame as the player's client
// saw it in the same cycle.
struct CycleView {
    std::uint64_t host = 0;
    SampleClock clock;
};

// Placement is judged in JACK's frame time, which the clock carries: the host time of a frame is
// only JACK's estimate, and a client's cycle on a busy machine may start after the next one began.
TEST_F(AudioInputOnJack, LocksOnTheChosenChannelAndTicksAtJacksFrameTimes) {
    std::array<CycleView, 256> views{};
    input.setOnTick([&, record = log.recorder()](const FrameTick& tick, const SampleClock& clock) {
        if (log.size() < views.size()) views[log.size()] = {clock.frameFirst ? player.jackTimeOf(*clock.frameFirst) : 0, clock};
        record(tick, clock);
    });
    ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 1, 5), std::nullopt);

    const Timecode start{10, 0, 0, 0};
    player.play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, Timecode{20, 0, 0, 0}, 100),
                 testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 100)});
    // Twenty frames read from the code; on a busy machine lost cycles bring flywheel frames too.
    ASSERT_TRUE(eventually([&] {
        const auto entries = log.entries();
        return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e.tick.flywheel; }) >= 20;
    }));

    const jack_nframes_t played = *player.playStart();
    const auto entries = log.entries();
    const int budget = testkit::glitchBudget + 2 * player.xruns();
    EXPECT_TRUE(entries[0].tick.restart);
    EXPECT_LE(testkit::TickLog::outOfSequence(entries), budget);
    int read = 0;
    int misplaced = 0;
    int offHost = 0;
    for (std::size_t i = 0; i < entries.size() && i < views.size(); ++i) {
        const FrameTick& tick = entries[i].tick;
        const CycleView& view = views[i];
        SCOPED_TRACE(tick.tc.text(false));
        EXPECT_EQ(tick.tc.h, 10) << "read from the wrong channel";
        ASSERT_TRUE(view.clock.frameFirst) << "a block of our graph carries its frame time";
        // The clock puts the block's first sample at JACK's time of its first frame.
        if (std::abs(static_cast<double>(view.clock.hostFirst) - static_cast<double>(view.host)) > 100'000) ++offHost;  // 0.1 ms
        EXPECT_EQ(entries[i].startHost, view.clock(tick.startSample));
        if (tick.flywheel) continue;
        // Word j of the played code begins j frames after the first played sample; counted
        // from the block, the tick's start falls on that frame.
        ++read;
        const auto j = tick.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto startFrame = static_cast<std::int64_t>(*view.clock.frameFirst - played) +
                                std::llround(tick.startSample - static_cast<double>(view.clock.firstSample));
        if (std::abs(startFrame - j * frameSamples) > 4) ++misplaced;
    }
    EXPECT_GE(read, 20);
    EXPECT_LE(misplaced, budget);
    EXPECT_LE(offHost, budget);
    EXPECT_NE(input.snapshot()->state, LockState::noSignal);
    EXPECT_GT(input.blocks(), 0u);
}

TEST_F(AudioInputOnJack, ReadsNothingFromAChannelTheDeviceLacks) {
    ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 2, 5), std::nullopt);

    const auto ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, Timecode{10, 0, 0, 0}, 10);
    player.play({ltc, ltc});
    ASSERT_TRUE(eventually([&] { return player.played() >= ltc.size(); }));
    EXPECT_EQ(input.blocks(), 0u);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(input.snapshot()->state, LockState::noSignal);
}

TEST(DeviceFailureOnJack, DeviceThatIsGoneDoesNotRespond) {
    AudioSystem audio(testkit::programClient());
    AudioInput input(audio);
    LTCOutput output(audio);
    ASSERT_TRUE(testkit::serverUp(audio));
    const AudioDeviceInfo gone{uniqueClient("gone"), "Gone", 7, {"1: out_1"}, jackRate};
    EXPECT_EQ(input.start(gone, 0, 5), "The audio interface does not respond.");
    EXPECT_EQ(output.start(gone, 0), "The output interface does not respond.");
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(input.start(gone, 0, 5), "Helikaart ei vasta.");
    EXPECT_EQ(output.start(gone, 0), "Väljundi helikaart ei vasta.");
    LanguageFlag::shared().switchTo(false, false);
    EXPECT_EQ(input.snapshot(), std::nullopt);
}

}  // namespace
}  // namespace tickwell
