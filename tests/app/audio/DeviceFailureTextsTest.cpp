/*
 * Checks the messages for audio device failures in English and Estonian, first from the text
 * builder alone, then from an AudioInput and an LTCOutput that have no JACK server to open. The
 * language is one setting shared by the process, so the tests change it through a scoped guard.
 * The tests without a server also check that devices, sample rate and engine state stay empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Eventually.hpp"
#include "audio/AudioInput.hpp"
#include "audio/DeviceFailureTexts.hpp"
#include "audio/LTCOutput.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

// Switches the process's language for one test and back to English afterwards.
struct InLanguage {
    explicit InLanguage(bool estonian) { LanguageFlag::shared().switchTo(estonian, false); }
    // Sets English, not the language found before, so guards must not be nested: the inner one
    // would end Estonian for the outer one too.
    ~InLanguage() { LanguageFlag::shared().switchTo(false, false); }
};

TEST(DeviceFailureTexts, PutsTheStatusIntoTheTextOfTheLanguageInUse) {
    // Texts come in pairs, English then Estonian. The last four are only openings: the status and
    // ")." are added, so "No open (error " with 17 gives "No open (error 17).".
    const DeviceFailureTexts texts{"Gone.", "Läinud.", "No open (error ", "Ei ava (viga ", "No start (error ", "Ei käivitu (viga "};
    const struct {
        DeviceChannel::Failure failure;
        int status;
        const char* english;
        const char* estonian;
    } rows[] = {
        {DeviceChannel::Failure::noResponse, 0, "Gone.", "Läinud."},
        {DeviceChannel::Failure::cannotOpen, 17, "No open (error 17).", "Ei ava (viga 17)."},
        {DeviceChannel::Failure::cannotStart, -1, "No start (error -1).", "Ei käivitu (viga -1)."},
        {DeviceChannel::Failure::cannotStart, 2147483647, "No start (error 2147483647).", "Ei käivitu (viga 2147483647)."},
    };
    for (const auto& row : rows) {
        const DeviceChannel::Error error{row.failure, row.status};
        EXPECT_EQ(texts.text(error), row.english);
        // Lives until the end of the loop pass, so the next row starts in English again. The same
        // error gives both texts, as the language is looked up on each call.
        InLanguage estonian(true);
        EXPECT_EQ(texts.text(error), row.estonian);
    }
}

// No server answers under this name: opening fails with JACK's status (failure, server failed).
struct WithoutServer : ::testing::Test {
    // Must be set before a client is opened, since libjack reads the variable then. JACK's failure
    // bit 1 and server-failed bit 16 make the 17 expected below.
    void SetUp() override { setenv("JACK_DEFAULT_SERVER", ("tickwell-test-absent-" + std::to_string(getpid())).c_str(), 1); }
    // Built by hand, because nothing is listed without a server.
    const AudioDeviceInfo system{"system", "system", 1, {"1: capture_1"}, 48000};
};

TEST_F(WithoutServer, InputAndOutputCannotOpenTheInterfaceAndSayWhy) {
    AudioSystem audio;
    AudioInput input(audio);
    LTCOutput output(audio);
    audio.start();
    ASSERT_TRUE(testkit::eventually([&] { return audio.graph().server != AudioSystem::Server::unknown; }));
    EXPECT_EQ(input.start(system, 0, 5), "Cannot open the audio interface (error 17).");
    EXPECT_EQ(output.start(system, 0), "Cannot open the output (error 17).");
    {
        InLanguage estonian(true);
        EXPECT_EQ(input.start(system, 0, 5), "Helikaarti ei saa avada (viga 17).");
        EXPECT_EQ(output.start(system, 0), "Väljundit ei saa avada (viga 17).");
    }
    EXPECT_EQ(input.snapshot(), std::nullopt);
    EXPECT_EQ(output.status().framesPlayed, 0);
}

TEST_F(WithoutServer, ListsNoDevices) {
    AudioSystem audio;
    audio.start();
    // Before the first attempt ends the lists could be empty for that reason alone, so the outcome
    // is awaited first.
    ASSERT_TRUE(testkit::eventually([&] { return audio.graph().server != AudioSystem::Server::unknown; }));
    EXPECT_TRUE(AudioDeviceInfo::list(audio, false).empty());
    EXPECT_TRUE(AudioDeviceInfo::list(audio, true).empty());
    EXPECT_EQ(audio.sampleRate(), 0);
}

}  // namespace
}  // namespace tickwell
