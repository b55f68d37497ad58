#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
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

    // Holds the server's process for `duration`, as a machine that stops for a moment does.
    void hold(std::chrono::milliseconds duration) const {
        std::ifstream file(std::string(TICKWELL_JACK_STATE) + "/" + name_ + ".pid");
        pid_t pid = 0;
        if (!(file >> pid)) return;
        ::kill(pid, SIGSTOP);
        std::this_thread::sleep_for(duration);
        ::kill(pid, SIGCONT);
    }

private:
    bool run(const char* action) const {
        const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " " + action + " " + name_ + " " + TICKWELL_JACK_STATE + " >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    std::string name_;
    bool running_ = false;
};

AudioDeviceInfo deviceOf(AudioSystem& audio, const testkit::JackTestClient& client, bool output = false) {
    for (const AudioDeviceInfo& device : AudioDeviceInfo::list(audio, output)) {
        if (device.uid == client.name()) return device;
    }
    return {};
}

// One output path: the program's MIDI output and time outputs on a JACK client of their own, MTC
// captured by a MIDI device, LTC audio by a recorder.
struct OutputPath {
    AudioSystem audio;
    MIDIOutput midi{audio};
    TimeOutputs outputs{audio};
    testkit::JackTestClient device;
    testkit::JackTestClient recorder;

    OutputPath(const std::string& name, const std::string& deviceName)
        : audio(name), device(deviceName, 0, 0, true), recorder(deviceName + "-ltc", 0, 1) {
        midi.setMTC(true, MIDIDest::idOf(device.midiInput()));
        outputs.ltc().start(deviceOf(audio, recorder, true), 0);
    }
};

// How far each LTC word a path played starts from where it should: its input word's sample plus
// the path's delay (the median of all), in samples, sorted; and that delay.
struct LTCErrors {
    std::vector<std::int64_t> errors;
    std::int64_t delay = 0;
};
LTCErrors ltcErrors(const OutputPath& path, jack_nframes_t played) {
    const auto words = testkit::LibLTC::decode(path.recorder.samples(), sampleRate, FrameRate::fps25);
    if (words.empty()) return {};
    std::vector<std::int64_t> offsets;
    for (const auto& word : words) {
        const auto j = word.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto out = static_cast<std::int32_t>(path.recorder.captureStart() + static_cast<jack_nframes_t>(word.startSample) - played);
        offsets.push_back(out - std::llround(static_cast<double>(j) * sampleRate / FrameRate(FrameRate::fps25).exact()));
    }
    std::vector<std::int64_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    LTCErrors result{{}, sorted[sorted.size() / 2]};
    for (const std::int64_t offset : offsets) result.errors.push_back(std::abs(offset - result.delay));
    std::sort(result.errors.begin(), result.errors.end());
    return result;
}

// Where MTC quarter frames land against their ideal samples (start + j × frameLength/4) over
// 1,500 frames of LTC read from a JACK device: the error in samples, median and p99, placed by
// the graph's own samples as the program does, and through host times alone as the reference,
// both from the same input ticks. The LTC audio output likewise: each word's first sample
// against its input word's plus the path's delay (`ltc_delay`, the median distance).
void BM_MTCQuarterFramePlacement(benchmark::State& state) {
    const BenchServer server;
    if (!server.running()) {
        state.SkipWithError("the dummy JACK server did not start");
        return;
    }
    const std::string pid = std::to_string(getpid());
    testkit::JackTestClient player("tickwell-bench-player-" + pid, 1, 0);
    OutputPath graph("tickwell-bench-program-" + pid, "tickwell-bench-mtc-" + pid);
    OutputPath host("tickwell-bench-host-" + pid, "tickwell-bench-host-mtc-" + pid);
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
        const std::size_t recorded = ltc.size() + static_cast<std::size_t>(sampleRate / 10);
        for (OutputPath* path : {&graph, &host}) path->recorder.capture(0, recorded);
        player.play({ltc});
        while (player.played() < ltc.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what the last frames sent has left
        while (graph.recorder.captured() < recorded || host.recorder.captured() < recorded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        input.stop();
    }

    const std::lock_guard guard(ticksMutex);
    const auto report = [&](const char* name, const OutputPath& path) {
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
        const LTCErrors ltcs = ltcErrors(path, *player.playStart());
        if (ltcs.errors.empty()) {
            state.SkipWithError((std::string("no LTC words reached the ") + name + " path's recorder").c_str());
            return;
        }
        const auto ltcAt = [&](double quantile) {
            return static_cast<double>(ltcs.errors[static_cast<std::size_t>(quantile * static_cast<double>(ltcs.errors.size() - 1))]);
        };
        state.counters[std::string(name) + "_ltc_median"] = ltcAt(0.5);
        state.counters[std::string(name) + "_ltc_p99"] = ltcAt(0.99);
        state.counters[std::string(name) + "_ltc_max"] = static_cast<double>(ltcs.errors.back());
        state.counters[std::string(name) + "_ltc_delay"] = static_cast<double>(ltcs.delay);
        state.counters[std::string(name) + "_ltc_words"] = static_cast<double>(ltcs.errors.size());
    };
    report("graph", graph);
    report("host", host);
    state.counters["xruns"] = graph.device.xruns();
}
BENCHMARK(BM_MTCQuarterFramePlacement)->Iterations(1)->Unit(benchmark::kSecond);

// The LTC audio output's word places at the server's period (`state.range(0)` samples) through
// cycles the input missed: 30 s of LTC read from a JACK device, starting off a cycle's beginning,
// with 3 cycles lost every 2 s (the input flywheels over the words they held), or with
// `state.range(1)` the server itself held for 30 ms every 2 s. Counters: how far
// the words spread around the path's delay (`ltc_p99`, `ltc_max`, in samples), the words more
// than a sample off (`ltc_off_words`), that delay (`ltc_delay`) and the words read.
void BM_LTCWordPlacesThroughMissedCycles(benchmark::State& state) {
    const BenchServer server;
    if (!server.running()) {
        state.SkipWithError("the dummy JACK server did not start");
        return;
    }
    constexpr int words = 750;
    constexpr std::size_t lead = 992;  // samples of silence before the first word
    const std::string pid = std::to_string(getpid());
    testkit::JackTestClient player("tickwell-bench-player-" + pid, 1, 0);
    if (jack_set_buffer_size(player.client(), static_cast<jack_nframes_t>(state.range(0))) != 0) {
        state.SkipWithError("the server's period could not be set");
        return;
    }
    OutputPath graph("tickwell-bench-program-" + pid, "tickwell-bench-mtc-" + pid);
    AudioInput input(graph.audio);
    input.setOnTick([&](const FrameTick& tick, const SampleClock& clock) { graph.outputs.handle(tick, graph.midi, clock); });
    std::vector<float> ltc(lead, 0.0f);
    const std::vector<float> code = testkit::LibLTC::encode(sampleRate, FrameRate::fps25, start, words);
    ltc.insert(ltc.end(), code.begin(), code.end());

    for (auto _ : state) {
        if (input.start(deviceOf(graph.audio, player), 0, 5)) {
            state.SkipWithError("the audio input did not start");
            return;
        }
        const std::size_t recorded = ltc.size() + static_cast<std::size_t>(sampleRate / 10);
        graph.recorder.capture(0, recorded);
        player.play({ltc});
        while (player.played() < ltc.size()) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (state.range(1) != 0) {
                server.hold(std::chrono::milliseconds(30));
            } else {
                input.loseCycles(3);
            }
        }
        while (graph.recorder.captured() < recorded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        input.stop();
    }

    const LTCErrors ltcs = ltcErrors(graph, *player.playStart() + static_cast<jack_nframes_t>(lead));
    if (ltcs.errors.empty()) {
        state.SkipWithError("no LTC words reached the recorder");
        return;
    }
    state.counters["ltc_p99"] = static_cast<double>(ltcs.errors[static_cast<std::size_t>(0.99 * static_cast<double>(ltcs.errors.size() - 1))]);
    state.counters["ltc_max"] = static_cast<double>(ltcs.errors.back());
    state.counters["ltc_off_words"] =
        static_cast<double>(std::count_if(ltcs.errors.begin(), ltcs.errors.end(), [](std::int64_t e) { return e > 1; }));
    state.counters["ltc_delay"] = static_cast<double>(ltcs.delay);
    state.counters["ltc_words"] = static_cast<double>(ltcs.errors.size());
    state.counters["xruns"] = graph.device.xruns();
}
BENCHMARK(BM_LTCWordPlacesThroughMissedCycles)
    ->ArgsProduct({{256, 1024}, {0, 1}})
    ->ArgNames({"period", "held"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickwell
