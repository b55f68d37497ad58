#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "UdpCapture.hpp"
#include "audio/NetOutput.hpp"
#include "platform/HostClock.hpp"
#include "platform/RealTimePriority.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;
constexpr double frameLen = 1920;  // 25 fps
constexpr std::uint64_t frameNanos = 40'000'000;
constexpr int frames = 250;  // 10 s
constexpr const char* oscPattern = "/tallowbrook/timecode";

// Whether the thread named `name` of this process runs under SCHED_FIFO.
bool realTime(const std::string& name) {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(tasks)) {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (comm != name) continue;
        std::string stat;
        std::getline(std::ifstream(task + "/stat"), stat);
        // Field 41 (policy) counts from the end of the command's closing parenthesis.
        std::size_t at = stat.rfind(')');
        for (int field = 2; field < 41 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
        found = at != std::string::npos && std::stoi(stat.substr(at + 1)) == SCHED_FIFO;
    }
    closedir(tasks);
    return found;
}

// How late Art-Net and OSC packets leave after their frame's start while every core is busy
// with work of normal priority (one spinning thread per core): the kernel's receive time stamp
// on loopback against the frame's host time, median and p99 in ms over 250 frames of 25 fps.
// Frames are handed over one frame ahead of their start from a real-time thread, as JACK's
// process thread hands them over. The reference is the machine's own floor under the same load:
// a bare real-time thread of the sender's priority that only sleeps until each frame's start.
void BM_NetPacketLatenessUnderLoad(benchmark::State& state) {
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    NetOutput net;
    net.setTargets({art.address(), osc.address(), oscPattern, true, true, true, true});

    std::atomic<bool> loaded = true;
    std::vector<std::jthread> load;
    for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core) {
        load.emplace_back([&] {
            volatile std::uint64_t spin = 0;
            while (loaded.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
    std::vector<std::uint64_t> due;
    std::vector<double> reference;
    for (auto _ : state) {
        const SampleClock clock(HostClock::now() + 2 * frameNanos, 0, sampleRate);
        std::jthread sleeper([&] {
            RealTimePriority::raiseCurrentThread(RealTimePriority::belowAudio);
            for (int k = 0; k < frames; ++k) {
                const std::uint64_t start = clock(k * frameLen);
                HostClock::sleepUntil(start);
                reference.push_back(static_cast<double>(HostClock::now() - start) / 1e6);
            }
        });
        std::jthread feeder([&] {
            RealTimePriority::raiseCurrentThread(RealTimePriority::belowAudio + 1);
            Timecode tc{10, 0, 0, 0};
            for (int k = 0; k < frames; ++k, tc = tc.next(FrameRate::fps25)) {
                const double start = k * frameLen;
                HostClock::sleepUntil(clock(start) - frameNanos);
                net.sendNetFrame({tc, FrameRate::fps25, start, frameLen, false, k == 0, false}, clock);
                due.push_back(clock(start));
            }
        });
    }
    HostClock::sleepUntil(HostClock::now() + 2 * frameNanos);
    state.counters["sender_realtime"] = realTime("tallowbrook.net") ? 1 : 0;
    loaded = false;
    load.clear();

    // Each packet is taken for the frame whose bytes it carries: one lost on the way shifts none.
    const auto key = [](const auto& bytes) { return std::string(bytes.begin(), bytes.end()); };
    std::map<std::string, std::uint64_t> dueOf;
    Timecode tc{10, 0, 0, 0};
    for (const std::uint64_t time : due) {
        dueOf[key(NetPackets::artNet(tc, FrameRate::fps25))] = time;
        dueOf[key(NetPackets::osc(oscPattern, tc.text(false)))] = time;
        tc = tc.next(FrameRate::fps25);
    }
    std::vector<double> lateness;
    for (const auto* capture : {&art, &osc}) {
        for (const auto& packet : capture->received()) {
            if (const auto frame = dueOf.find(key(packet.bytes)); frame != dueOf.end()) {
                lateness.push_back((static_cast<double>(packet.host) - static_cast<double>(frame->second)) / 1e6);
            }
        }
    }
    if (lateness.empty()) {
        state.SkipWithError("no packet arrived");
        return;
    }
    const auto at = [](std::vector<double>& values, double quantile) {
        std::sort(values.begin(), values.end());
        return values[static_cast<std::size_t>(quantile * static_cast<double>(values.size() - 1))];
    };
    state.counters["late_median_ms"] = at(lateness, 0.5);
    state.counters["late_p99_ms"] = at(lateness, 0.99);
    state.counters["late_max_ms"] = lateness.back();
    state.counters["reference_p99_ms"] = at(reference, 0.99);
    state.counters["reference_max_ms"] = reference.back();
    state.counters["packets"] = static_cast<double>(lateness.size());
    state.counters["cores_loaded"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_NetPacketLatenessUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tickwell
