#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchController.hpp"
#include "FakeConsole.hpp"
#include "app/SyncLog.hpp"
#include "console/WOIAnnounce.hpp"

namespace tickwell {
namespace {

using Clock = std::chrono::steady_clock;
using testkit::FakeConsole;

double msBetween(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

// The live lists the sync log says were handled.
std::size_t loggedLists(const std::filesystem::path& log) {
    std::ifstream file(log);
    std::size_t lists = 0;
    for (std::string line; std::getline(file, line);) lists += line.find("live list:") != std::string::npos;
    return lists;
}

// A console that sends a burst of scene lists (300 reports of 1,000 scenes, the first scene renamed
// in each) to the connected program, whose table is bound to the console's list. While the burst
// is handled, a probe on the main thread notes every turn of the event loop, as the window's
// events would be handled: `longest_ms` is the longest time the window did not answer,
// `burst_ms` the time from the first report sent until the table holds the newest list, and
// `lists` the lists the main thread handled (the rest were outdated before it came to them).
void BM_SceneListBurst(benchmark::State& state) {
    constexpr int reports = 300;
    constexpr int scenes = 1000;
    double longest = 0;
    double burst = 0;
    double handled = 0;
    for (auto _ : state) {
        BenchController bench("tickwell-bench-burst", false);
        FakeConsole fake;
        Controller& c = bench.c;
        bench.store.set("lv1ConsoleID", std::string("fake-lv1"));
        c.start();
        std::map<int, std::string> list;
        for (int scene = 1; scene <= scenes; ++scene) list[scene] = "Scene " + std::to_string(scene);
        std::vector<SceneCue> rows;
        for (const auto& [number, name] : list) rows.emplace_back(UUID::random(), Timecode{1, 0, 0, 0}, number, "", name);
        c.scenes().setCues(rows);
        c.scenes().adoptConsoleList(SceneNames(list.begin(), list.end()), "Show file");
        c.scenes().setShowSessionID("session-1");
        fake.setGreeting({FakeConsole::sessionID("session-1"), FakeConsole::sceneList(list)});
        c.lv1().handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", fake.port(), {"127.0.0.1"}, {}}, std::nullopt);
        const auto settled = [&](const std::string& first) {
            const std::vector<SceneCue>& cues = c.scenes().sceneTableState().cues;
            return !cues.empty() && cues.front().sceneName == first;
        };
        while (!c.scenes().lv1HasScenes()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();

        Clock::time_point last = Clock::now();
        double gap = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            gap = std::max(gap, msBetween(last, now));
            last = now;
        });
        probe.start();
        const Clock::time_point start = Clock::now();
        std::thread console([&] {
            for (int report = 1; report <= reports; ++report) {
                std::map<int, std::string> next = list;
                next[1] = "Intro " + std::to_string(report);
                fake.send(FakeConsole::sceneList(next));
            }
        });
        const std::string newest = "Intro " + std::to_string(reports);
        while (!settled(newest)) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const Clock::time_point end = Clock::now();
        console.join();
        probe.stop();
        longest = std::max(longest, gap);
        burst += msBetween(start, end);
        handled += static_cast<double>(loggedLists(bench.dir / "state" / SyncLog::fileName));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["longest_ms"] = longest;
    state.counters["burst_ms"] = burst / iterations;
    state.counters["lists"] = handled / iterations;
}
BENCHMARK(BM_SceneListBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tickwell
