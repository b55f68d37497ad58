#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JackTestClient.hpp"
#include "LibLTC.hpp"
#include "QuarterFrameErrors.hpp"
#include "audio/AudioInput.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "audio/MIDIDest.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;  // the test server's
constexpr int frames = 1500;          // one minute of 25 fps
constexpr Timecode start{10, 0, 0, 0};

// A JACK server with the dummy backend under a name of this process alone, started and stopped
// with the tests' script; the clients reach it through JACK_DEFAULT_SERVER.
class BenchServer {
public:
    BenchServer() : name_("tickwell-test-bench-" + std::to_string(getpid())) {
        running_ = run("start");
        if (running_) setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    }
    ~BenchServer() {
        if (running_) run("stop");
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;
    bool running() const { return running_; }

private:
    bool run(const char* action) const {
        const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " " + action + " " + name_ + " " + TICKWELL_JACK_STATE + " >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    std::string name_;
    bool running_ = false;
};

AudioDeviceInfo deviceOf(AudioSystem& audio, const testkit::JackTestClient& client) {
    for (const AudioDeviceInfo& device : AudioDeviceInfo::list(audio, false)) {
        if (device.uid == client.name()) return device;
    }
    return {};
}

// One output path: the program's MIDI output and time outputs on a JACK client of their own, MTC
// captured by a MIDI device.
struct MTCPath {
    AudioSystem audio;
    MIDIOutput midi{audio};
    TimeOutputs outputs{audio};
    testkit::JackTestClient device;

    MTCPath(const std::string& name, const std::string& deviceName) : audio(name), device(deviceName, 0, 0, true) {
        midi.setMTC(true, MIDIDest::idOf(device.midiInput()));
    }
};

// Where MTC quarter frames land against their ideal samples (start + j × frameLength/4) over
// 1,500 frames of LTC read from a JACK device: the error in samples, median and p99, placed by
// the graph's own samples as the program does, and through host times alone as the reference,
// both from the same input ticks.
void BM_MTCQuarterFramePlacement(benchmark::State& state) {
    const BenchServer server;
    if (!server.running()) {
        state.SkipWithError("the dummy JACK server did not start");
        return;
    }
    const std::string pid = std::to_string(getpid());
    testkit::JackTestClient player("tickwell-bench-player-" + pid, 1, 0);
    MTCPath graph("tickwell-bench-program-" + pid, "tickwell-bench-mtc-" + pid);
    MTCPath host("tickwell-bench-host-" + pid, "tickwell-bench-host-mtc-" + pid);
    AudioInput input(graph.audio);
    std::mutex ticksMutex;
    std::vector<FrameTick> ticks;
    ticks.reserve(2 * frames);
    input.setOnTick([&](const FrameTick& tick, const SampleClock& clock) {
        graph.outputs.handle(tick, graph.midi, clock);
        host.outputs.handle(tick, host.midi, SampleClock(clock.hostFirst, clock.firstSample, clock.sampleRate));
        const std::lock_guard guard(ticksMutex);
        ticks.push_back(tick);
    });
    const std::vector<float> ltc = testkit::LibLTC::encode(sampleRate, FrameRate::fps25, start, frames);

    for (auto _ : state) {
        if (input.start(deviceOf(graph.audio, player), 0, 5)) {
            state.SkipWithError("the audio input did not start");
            return;
        }
        player.play({ltc});
        while (player.played() < ltc.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what the last frames sent has left
        input.stop();
    }

    const std::lock_guard guard(ticksMutex);
    const auto report = [&](const char* name, const MTCPath& path) {
        const auto errors = testkit::quarterFrameErrors(ticks, start, *player.playStart(), path.device.midiReceived());
        if (errors.empty()) {
            state.SkipWithError((std::string("no quarter frames reached the ") + name + " path's device").c_str());
            return;
        }
        const auto at = [&](double quantile) {
            return static_cast<double>(errors[static_cast<std::size_t>(quantile * static_cast<double>(errors.size() - 1))]);
        };
        state.counters[std::string(name) + "_median"] = at(0.5);
        state.counters[std::string(name) + "_p99"] = at(0.99);
        state.counters[std::string(name) + "_max"] = static_cast<double>(errors.back());
        state.counters[std::string(name) + "_quarters"] = static_cast<double>(errors.size());
    };
    report("graph", graph);
    report("host", host);
    state.counters["xruns"] = graph.device.xruns();
}
BENCHMARK(BM_MTCQuarterFramePlacement)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickwell
