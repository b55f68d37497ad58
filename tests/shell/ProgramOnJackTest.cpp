#include <gtest/gtest.h>

#include <jack/jack.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Eventually.hpp"
#include "JackTestClient.hpp"
#include "PrivateNetwork.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "UdpCapture.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t artNetPort = 6454;

// The real program in demonstration mode on the JACK test server for a few seconds, with a MIDI
// device listening on its own MTC port and a receiver on the Art-Net port of 127.0.0.1, both
// in the program's own network namespace.
TEST(ProgramOnJack, SendsMTCAndArtNetTimecodeInDemonstrationModeAndQuitsOnSIGTERM) {
    if (!testkit::privateNetworkAvailable()) GTEST_SKIP() << "No network namespace can be made here (this needs root).";
    testkit::TestApplication<> app;
    testkit::TempDir dir;
    testkit::JackTestClient device("smoke", 0, 0, true);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TB_SNAPSHOT", "TB_TAB", "TB_LANG", "TB_SESSION", "TB_LV1_AUTO"}) environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((dir / "config").string()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((dir / "data").string()));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((dir / "state").string()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto [command, arguments] = testkit::inPrivateNetwork(QStringLiteral(TICKWELL_PROGRAM), {QStringLiteral("--demo")});
    program.start(command, arguments);
    ASSERT_TRUE(program.waitForStarted());

    // The program's own MTC port, which other programs connect to.
    const std::string ownPort = "Tallowbrook Tickwell:Tallowbrook Tickwell MTC";
    ASSERT_TRUE(testkit::eventually([&] { return jack_port_by_name(device.client(), ownPort.c_str()) != nullptr; }, 10s))
        << "the program's MIDI port did not appear";
    ASSERT_EQ(jack_connect(device.client(), ownPort.c_str(), device.midiInput().c_str()), 0);
    std::unique_ptr<testkit::UdpCapture> artNet;
    ASSERT_TRUE(testkit::insideNetworkOf(program.processId(), [&] { artNet = std::make_unique<testkit::UdpCapture>(artNetPort); }));

    // The test signal runs from 01:00:00:00 at 25 fps: two seconds bring quarter frames and
    // Art-Net timecode packets.
    const auto quarterFrames = [&] {
        int count = 0;
        for (const auto& message : device.midiReceived()) count += message.size == 2 && message.data[0] == 0xF1;
        return count;
    };
    const auto timecodePackets = [&] {
        int count = 0;
        for (const auto& datagram : artNet->received()) {
            const auto& bytes = datagram.bytes;
            // "Art-Net", OpTimeCode 0x9700 (little-endian)
            count += bytes.size() >= 19 && std::string(bytes.begin(), bytes.begin() + 7) == "Art-Net" && bytes[8] == 0x00 &&
                     bytes[9] == 0x97;
        }
        return count;
    };
    EXPECT_TRUE(testkit::eventually([&] { return quarterFrames() >= 25; }, 10s)) << quarterFrames() << " quarter frames";
    EXPECT_TRUE(testkit::eventually([&] { return timecodePackets() >= 10; }, 10s)) << timecodePackets() << " Art-Net packets";

    program.terminate();  // SIGTERM
    ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not quit on SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace tickwell
