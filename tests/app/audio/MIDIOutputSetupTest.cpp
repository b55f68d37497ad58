#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "audio/MIDIOutput.hpp"
#include "platform/HostClock.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

// No JACK server goes by this name.
void pointAtAMissingServer() { setenv("JACK_DEFAULT_SERVER", ("tickwell-absent-" + std::to_string(getpid())).c_str(), 1); }

TEST(MIDIOutputSetup, SaysWhyMIDIDoesNotStartAndCreatesNothing) {
    pointAtAMissingServer();
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        AudioSystem audio("tickwell-midi-setup");
        MIDIOutput midi(audio);
        ASSERT_TRUE(midi.setupError());
        const std::string& error = *midi.setupError();
        const std::string start = estonian ? "MIDI ei käivitu (viga " : "MIDI does not start (error ";
        EXPECT_EQ(error.substr(0, start.size()), start) << error;
        EXPECT_TRUE(error.ends_with(").")) << error;
        EXPECT_GT(error.size(), start.size() + 2) << error;  // the status is in the text
        EXPECT_TRUE(midi.destinations().empty());
        EXPECT_FALSE(midi.setMTC(true, MIDIOutput::ownSource));
        EXPECT_FALSE(midi.setSceneDestination(MIDIOutput::ownSource, 0));
    }
    LanguageFlag::shared().switchTo(false, false);
}

// Without ports nothing goes out, so nothing may count as sent: no MTC shown as sending, and a
// cue due meanwhile stays the catch-up cue instead of being lost in a queue no cycle plays.
TEST(MIDIOutputSetup, WhileMIDIIsDownNothingCountsAsSent) {
    pointAtAMissingServer();
    AudioSystem audio("tickwell-midi-down");
    MIDIOutput midi(audio);
    ASSERT_TRUE(midi.setupError());
    midi.setMTC(true, MIDIOutput::ownSource);
    midi.setSceneDestination(MIDIOutput::ownSource, 0);
    midi.setCues(std::vector{SceneCue(UUID::random(), {1, 0, 0, 5}, 4, "")});
    midi.setArmed(true);
    const SampleClock clock{HostClock::now(), 0, 48000};
    Timecode tc{1, 0, 0, 0};
    for (int i = 0; i < 9; ++i, tc = tc.next(FrameRate::fps25)) {
        const FrameTick frame{tc, FrameRate::fps25, i * 1920.0, 1920, false, i == 0, false};
        midi.schedulerTick(frame, clock);
        midi.sendMTC(frame, clock);
    }
    EXPECT_EQ(midi.sent(), 0u);
    const SchedulerStatus status = midi.schedulerStatus();
    ASSERT_TRUE(status.catchUp);
    EXPECT_EQ(status.catchUp->scene, 4);
    EXPECT_FALSE(status.lastSent);
    midi.sendNow(SceneCue(UUID::random(), {1, 0, 0, 0}, 2, ""));
    EXPECT_FALSE(midi.feedback());
    EXPECT_FALSE(midi.schedulerStatus().lastSent);
}

}  // namespace
}  // namespace tickwell
