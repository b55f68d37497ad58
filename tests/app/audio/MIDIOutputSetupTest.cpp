#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "audio/MIDIOutput.hpp"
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

}  // namespace
}  // namespace tickwell
