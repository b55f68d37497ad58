/*
 * Runs a real AudioSystem against the JACK test server and checks that it reports changes in the
 * server, and that an input reads on through one of them. The fixture gathers the reports in a
 * vector, which the tests poll. Reports come through the Qt event loop, so waits for them use
 * spinUntil, which runs that loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"
#include "TickLog.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "audio/AudioInput.hpp"
#include "platform/MainQueue.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using testkit::JackTestClient;
using testkit::spinUntil;
using testkit::uniqueClient;

// Changes the audio system reported, with whether each came on the main thread.
struct ChangesOnJack : ::testing::Test {
    // Declared first, so it exists before the audio system is built and outlives it.
    testkit::TestApplication<> app;
    AudioSystem audio{testkit::programClient()};
    std::vector<AudioSystem::Change> changes;
    bool allOnMain = true;

    // The callback is set before the start, so reports made while starting are gathered too. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        audio.setOnChange([this](AudioSystem::Change change) {
            changes.push_back(change);
            allOnMain = allOnMain && MainQueue::isCurrent();
        });
        ASSERT_TRUE(testkit::serverUp(audio));
    }

    bool saw(AudioSystem::Change change) const { return std::find(changes.begin(), changes.end(), change) != changes.end(); }
};

TEST_F(ChangesOnJack, ReportsNewDevicePortsOnTheMainQueue) {
    // Starting up may have reported device changes already; one left in the list would end the
    // wait below before the player's port is seen.
    testkit::drainEvents();
    changes.clear();
    JackTestClient player(uniqueClient("player"), 1, 0);
    ASSERT_TRUE(spinUntil([&] { return saw(AudioSystem::Change::devices); }));
    EXPECT_TRUE(allOnMain);
}

TEST_F(ChangesOnJack, InputKeepsTickingWhenTheServerChangesItsBufferSize) {
    JackTestClient player(uniqueClient("player"), 1, 0);
    testkit::TickLog log;
    AudioInput input(audio);
    input.setOnTick(log.recorder());
    ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 0, 5), std::nullopt);
    player.play({testkit::LibLTC::encode(testkit::jackRate, FrameRate::fps25, Timecode{10, 0, 0, 0}, 150)});
    ASSERT_TRUE(eventually([&] { return log.size() >= 10; }));

    const jack_nframes_t size = jack_get_buffer_size(player.client());
    ASSERT_EQ(player.setBufferSize(size * 2), 0);
    // Counted after the resize, so the 25 further ticks, one second at 25 fps, come after it. The
    // 150 encoded frames last six seconds, enough for both waits.
    const std::size_t before = log.size();
    ASSERT_TRUE(spinUntil([&] { return saw(AudioSystem::Change::bufferSize) && log.size() >= before + 25; }));
    EXPECT_EQ(jack_get_buffer_size(player.client()), size * 2);

    // The ticks run on through the change in sequence, as they did before it.
    EXPECT_LE(testkit::TickLog::outOfSequence(log.entries()), testkit::glitchBudget);
    EXPECT_NE(input.snapshot()->state, LockState::noSignal);
}

}  // namespace
}  // namespace tickwell
