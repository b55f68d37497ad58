#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Eventually.hpp"
#include "audio/MIDIOutput.hpp"
#include "platform/HostClock.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

// No JACK server goes by this name, and no PipeWire of a desktop is seen.
void pointAtAMissingServer() {
    setenv("JACK_DEFAULT_SERVER", ("tickwell-absent-" + std::to_string(getpid())).c_str(), 1);
    setenv("PIPEWIRE_RUNTIME_DIR", "/nonexistent/tickwell-absent", 1);
}

// The audio system's thread found no server once the error is there.
std::string setupErrorOf(const MIDIOutput& midi) {
    EXPECT_TRUE(testkit::eventually([&] { return midi.setupError().has_value(); }));
    return midi.setupError().value_or("");
}

TEST(MIDIOutputSetup, SaysWhyMIDIDoesNotStartAndThatNoServerRunsAndCreatesNothing) {
    pointAtAMissingServer();
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        AudioSystem audio("tickwell-midi-setup");
        MIDIOutput midi(audio);
        const std::string error = setupErrorOf(midi);
        const std::string start = estonian ? "MIDI ei käivitu (viga " : "MIDI does not start (error ";
        const std::string cause = estonian ? "). Ükski JACK-server ei tööta: käivita jackd või QjackCtl."
                                           : "). No JACK server is running: start jackd or QjackCtl.";
        EXPECT_EQ(error.substr(0, start.size()), start) << error;
        EXPECT_TRUE(error.ends_with(cause)) << error;
        EXPECT_GT(error.size(), start.size() + cause.size()) << error;  // the status is in the text
        EXPECT_TRUE(midi.destinations().empty());
        EXPECT_FALSE(midi.setMTC(true, MIDIOutput::ownSource));
        EXPECT_FALSE(midi.setSceneDestination(MIDIOutput::ownSource, 0));
        EXPECT_FALSE(midi.running());
    }
    LanguageFlag::shared().switchTo(false, false);
}

// Without ports nothing goes out, so nothing may count as sent: no MTC shown as sending, and a
// cue due meanwhile stays the catch-up cue instead of being lost in a queue no cycle plays.
TEST(MIDIOutputSetup, WhileMIDIIsDownNothingCountsAsSent) {
    pointAtAMissingServer();
    AudioSystem audio("tickwell-midi-down");
    MIDIOutput midi(audio);
    ASSERT_FALSE(setupErrorOf(midi).empty());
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
