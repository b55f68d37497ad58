#pragma once

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "Eventually.hpp"
#include "JackTestClient.hpp"
#include "QtEvents.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/HostClock.hpp"

namespace tickwell::testkit {

// The dummy test server's settings (tests/support/jack-test-server).
constexpr double jackRate = 48000;
constexpr double jackPeriodNanos = 256 / jackRate * 1e9;

// A client name of this test process alone.
inline std::string uniqueClient(const std::string& role) { return "tickwell-" + role + "-" + std::to_string(getpid()); }

// The name of the program's own client in this test process, and the full name of its `port`.
inline std::string programClient() { return uniqueClient("program"); }
inline std::string programPort(const std::string& port) { return programClient() + ":" + port; }
// The program's `port` as the test client sees it; null while it does not exist.
inline jack_port_t* programPortSeenBy(const JackTestClient& client, const std::string& port) {
    return jack_port_by_name(client.client(), programPort(port).c_str());
}

// Waits until the program's `port` is connected to `peer`, as `client` sees the graph: the
// audio system's thread makes the connections the program asks for.
inline bool programPortConnected(const JackTestClient& client, const std::string& port, const std::string& peer) {
    return eventually([&] {
        jack_port_t* ours = programPortSeenBy(client, port);
        return ours != nullptr && jack_port_connected_to(ours, peer.c_str()) == 1;
    });
}

// Waits until the host clock has passed `hostTime` (what was sent for then has left).
inline bool hostClockPassed(std::uint64_t hostTime) {
    return eventually([&] { return HostClock::now() > hostTime; });
}

#ifdef TICKWELL_JACK_STATE
// The test server's own files, kept by the script that starts it: "<name>.pid" and "<name>.log".
inline std::string serverFile(const char* extension) {
    return std::string(TICKWELL_JACK_STATE) + "/" + JackTestClient::testServer() + extension;
}

// Sends `signal` to the test server's process: SIGSTOP holds it (the whole graph stalls, as on a
// machine that stops for a moment), SIGCONT lets it go on.
inline void signalServer(int signal) {
    std::ifstream file(serverFile(".pid"));
    pid_t pid = 0;
    if (!(file >> pid) || ::kill(pid, signal) != 0) throw std::runtime_error("cannot signal the JACK test server");
}

// The end of what the test server wrote (its xruns and late clients), for a failure's message.
inline std::string serverLogTail(std::size_t bytes = 4000) {
    std::ifstream file(serverFile(".log"));
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return log.substr(log.size() - std::min(bytes, log.size()));
}
#endif

// Starts `audio` and waits until its client is open on a server.
inline bool serverUp(AudioSystem& audio) {
    audio.start();
    return eventually([&] { return audio.graph().server == AudioSystem::Server::running; });
}

// The device that `audio` lists for a test client, among the devices to read (`output` false)
// or to play into, once the audio system's thread saw it.
inline AudioDeviceInfo deviceOf(AudioSystem& audio, const JackTestClient& client, bool output) {
    audio.start();
    std::optional<AudioDeviceInfo> device;
    eventually([&] {
        const auto devices = AudioDeviceInfo::list(audio, output);
        const auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.uid == client.name(); });
        if (it != devices.end()) device = *it;
        return device.has_value();
    });
    if (!device) throw std::runtime_error(client.name() + " is not listed");
    return *device;
}

// Runs the event loop until `midi` (a MIDIOutput) plays its ports, which the main queue tells it
// of, and lists the MIDI input of `device`.
template <class MIDI>
bool midiReady(MIDI& midi, const JackTestClient& device) {
    return spinUntil([&] {
        const auto destinations = midi.destinations();
        return midi.running() &&
               std::any_of(destinations.begin(), destinations.end(), [&](const auto& d) { return d.name == device.midiInput(); });
    });
}

}  // namespace tickwell::testkit
