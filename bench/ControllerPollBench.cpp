#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchController.hpp"

namespace tickwell {
namespace {

// A three-hour show: 500 scene rows, 20,000 fader points over 40 strips and 400 mute changes.
void loadShow(Controller& c) {
    std::vector<SceneCue> cues;
    for (int row = 0; row < 500; ++row) {
        cues.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + row * 500, FrameRate::fps25), row % 100 + 1, "");
    }
    c.scenes().setCues(cues);
    c.midi().setCues(cues);
    c.midi().setArmed(true);
    std::vector<FaderPoint> points;
    for (int i = 0; i < 20000; ++i) {
        points.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25), FaderTrack{0, i % 40},
                            -40.0 + i % 40);
    }
    c.faderAutomation().setFaderPoints(std::move(points));
    std::vector<MuteCue> mutes;
    for (int i = 0; i < 400; ++i) {
        mutes.push_back(MuteCue{UUID::random(), Timecode::fromFrameNumber(90000 + i * 600, FrameRate::fps25), FaderTrack{0, i % 40}, i % 2 == 0});
    }
    c.faderAutomation().setMuteCues(std::move(mutes));
}

// One 30 Hz poll on the main thread with the show loaded and the test signal running, its
// changes delivered as the event loop delivers them. It must stay well under a millisecond.
void BM_Controller_poll(benchmark::State& state) {
    BenchController bench("tickwell-bench-poll", true);
    Controller& c = bench.c;
    c.start();
    c.installTick();
    loadShow(c);
    c.inputsOutputs().refreshDevices();
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // locked and running
    QCoreApplication::processEvents();
    for (auto _ : state) {
        c.poll();
        QCoreApplication::processEvents();
    }
    c.audioInput().stop();
}
BENCHMARK(BM_Controller_poll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tickwell
