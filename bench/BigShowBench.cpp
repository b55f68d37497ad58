#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NoPrompts.hpp"
#include "app/UpdateChecker.hpp"
#include "app/controller/Controller.hpp"
#include "faders/FaderPoints.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "views/common/AppStyle.hpp"
#include "views/window/ContentView.hpp"

namespace tickwell {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// A show of `points` fader points over 40 strips with a row each, 30 scene rows and 400 mute
// changes, as the program saves it (200,000 points are some 25 MB).
ShowFile bigShow(int points) {
    ShowFile show;
    show.offsetText = "00:00:00:00";
    for (int row = 0; row < 30; ++row) {
        show.cues.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + row * 5000, FrameRate::fps25), row + 1,
                               "Cue " + std::to_string(row + 1));
    }
    FaderSetup setup;
    for (int strip = 0; strip < 40; ++strip) setup.rows.push_back(FaderTrack{FaderTrack::channel, strip});
    show.faderSetup = setup;
    if (points > 0) {
        std::vector<FaderPoint> list;
        list.reserve(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i) {
            list.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13 % 1'800'000, FrameRate::fps25),
                              FaderTrack{FaderTrack::channel, i % 40}, -40.0 + i % 40 + 0.25);
        }
        show.faderPoints = FaderPoints::cleaned(std::move(list));
        std::vector<MuteCue> mutes;
        for (int i = 0; i < 400; ++i) {
            mutes.push_back(MuteCue{UUID::random(), Timecode::fromFrameNumber(90000 + i * 600, FrameRate::fps25),
                                    FaderTrack{FaderTrack::channel, i % 40}, i % 2 == 0});
        }
        show.muteCues = std::move(mutes);
    }
    return show;
}

// A folder of its own under the temporary folder, gone with the object.
struct Folder {
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // The show file `name` holding `show`; its size in bytes.
    std::uint64_t write(const std::string& name, const ShowFile& show) const {
        std::ofstream(path / name, std::ios::binary) << show.encode();
        return std::filesystem::file_size(path / name);
    }
    std::filesystem::path path;
};

// The program over `folder` as the shell starts it: the Controller started, then its window
// (the content view) shown offscreen.
struct Program {
    explicit Program(const std::filesystem::path& folder, int tab = 0)
        : store(folder / "settings.json"),
          audio("tickwell-bench-show-" + std::to_string(::getpid())),
          c(ControllerEnvironment{
              .store = store,
              .audio = audio,
              .language = LanguageFlag::shared(),
              .prompts = prompts,
              .dataFolder = folder / "data",
              .stateFolder = folder / "state",
              .discoveryPort = 0,
          }) {
        c.start();
        if (tab != 0) qputenv("TB_TAB", "scenes");
        window = std::make_unique<ContentView>(c, updates, SessionOfferBar::Actions{});
        qunsetenv("TB_TAB");
        window->resize(980, 700);
        window->show();
        QCoreApplication::processEvents();
    }
    ~Program() { window.reset(); }
    // Runs the event loop until the show being read is in place.
    void untilInPlace() {
        while (c.showFiles().loading()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            c.poll();
        }
        QCoreApplication::processEvents();
    }
    // Opens `path` as File ▸ Open does and waits until it is in place.
    void open(const std::filesystem::path& path) {
        c.showFiles().openShow(path);
        untilInPlace();
    }

    UserDefaults store;
    AudioSystem audio;
    NoPrompts prompts;
    UpdateChecker updates{{.server = "http://127.0.0.1:9", .demo = true, .downloads = {}, .reveal = {}}};
    Controller c;
    std::unique_ptr<ContentView> window;
};

// How long the main thread does not answer: another thread asks it every 2 ms to run a task
// and keeps the longest wait for one, as an engineer's click would wait.
class Probe {
public:
    explicit Probe(QObject& main) : main_(main), thread_([this](std::stop_token stop) { ping(stop); }) {}
    ~Probe() { thread_.request_stop(); }
    // The longest wait since the last reset, in milliseconds.
    double longestMs() const { return longest_.load() / 1e6; }
    void reset() { longest_ = 0; }

private:
    void ping(std::stop_token stop) {
        while (!stop.stop_requested()) {
            const Clock::time_point asked = Clock::now();
            std::atomic<bool> answered = false;
            QMetaObject::invokeMethod(&main_, [this, asked, &answered] {
                const auto waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
                longest_ = std::max<std::int64_t>(longest_.load(), waited);
                answered = true;
            }, Qt::QueuedConnection);
            while (!answered && !stop.stop_requested()) std::this_thread::sleep_for(200us);
            std::this_thread::sleep_for(2ms);
        }
    }
    QObject& main_;
    std::atomic<std::int64_t> longest_ = 0;
    std::jthread thread_;
};

// What the heap holds in use, against what the process keeps resident: glibc keeps freed blocks
// of a read or a write in its arenas for the next one.
double heapInUseMB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// --- One scene-table edit ---

// The main thread's time for one edit of a row's note with the Scenes tab shown: the edit, the
// store's part of it, the window's refresh (the unsaved mark in the header included) and its
// paint. With 0 stored points (the reference, in the same run), 10,000 and 100,000; the aim is
// the 100,000 case within twice the empty one and under 2 ms.
struct EditTimes {
    double medianMs = 0;
    double worstMs = 0;
};

EditTimes editTimes(int points, int edits) {
    Folder folder("tickwell-bench-edit-" + std::to_string(points));
    folder.write("Show.tbtickwell", bigShow(points));
    Program program(folder.path, 1);
    program.untilInPlace();
    program.open(folder.path / "Show.tbtickwell");
    Controller& c = program.c;
    const UUID row = c.scenes().sceneTableState().cues.front().id;
    std::vector<double> times;
    for (int i = 0; i < edits + 5; ++i) {
        const Clock::time_point start = Clock::now();
        c.scenes().setNote(row, "Note " + std::to_string(i));
        QCoreApplication::processEvents();
        if (i >= 5) times.push_back(msSince(start));  // the first ones fill the caches
        // The engineer types at most a few keys a second; the writers run meanwhile.
        std::this_thread::sleep_for(5ms);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    c.finishAtQuit();
    return {times[times.size() / 2], times.back()};
}

void BM_SceneEdit_mainThread(benchmark::State& state) {
    AppStyle::install(*qApp);
    const int points = static_cast<int>(state.range(0));
    EditTimes empty;
    EditTimes big;
    for (auto _ : state) {
        empty = editTimes(0, 60);
        big = editTimes(points, 60);
    }
    state.counters["median_ms"] = big.medianMs;
    state.counters["worst_ms"] = big.worstMs;
    state.counters["empty_median_ms"] = empty.medianMs;
    state.counters["over_empty"] = big.medianMs / empty.medianMs;
}
BENCHMARK(BM_SceneEdit_mainThread)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- File ▸ Open ---

// File ▸ Open of a 200,000-point show with the window shown: the longest time the window did
// not answer from the command until the show is in place, against the time the read of the
// file alone takes on this thread (the reference, in the same run). The aim is 100 ms at most.
void BM_OpenShow_unanswered(benchmark::State& state) {
    AppStyle::install(*qApp);
    Folder folder("tickwell-bench-open");
    const std::uint64_t bytes = folder.write("Show.tbtickwell", bigShow(static_cast<int>(state.range(0))));
    double readMs = 0;
    double openMs = 0;
    double unansweredMs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ShowFile::read(folder.path / "Show.tbtickwell"));
        readMs = msSince(start);
        Program program(folder.path);
        program.untilInPlace();
        Probe probe(program.c);
        std::this_thread::sleep_for(20ms);
        QCoreApplication::processEvents();
        probe.reset();
        start = Clock::now();
        program.open(folder.path / "Show.tbtickwell");
        openMs = msSince(start);
        std::this_thread::sleep_for(20ms);
        QCoreApplication::processEvents();
        unansweredMs = probe.longestMs();
        program.c.finishAtQuit();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["read_ms"] = readMs;
    state.counters["open_ms"] = openMs;
    state.counters["unanswered_ms"] = unansweredMs;
    state.counters["unanswered_over_read"] = unansweredMs / readMs;
}
BENCHMARK(BM_OpenShow_unanswered)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- A start whose last show is big, and the quit ---

// A folder whose stored show is `show`, opened from its file and kept by a quit, as the program
// leaves it for its next start.
void storeShow(const Folder& folder, const ShowFile& show) {
    folder.write("Show.tbtickwell", show);
    Program program(folder.path);
    program.untilInPlace();
    program.open(folder.path / "Show.tbtickwell");
    // An edit, so that the automation is written.
    std::vector<FaderPoint> points = program.c.automationState().faderPoints;
    program.c.faderAutomation().setFaderPoints(std::move(points));
    program.c.finishAtQuit();
}

struct StartTimes {
    double windowMs = 0;      // from the start until the window has painted
    double inPlaceMs = 0;     // until the stored show is in place
    double unansweredMs = 0;  // the longest wait of the window meanwhile
    double quitMs = 0;        // the quit's writes with the show in place, an edit owed, and the window closed
};

StartTimes startAndQuit(const std::filesystem::path& folder) {
    StartTimes times;
    const Clock::time_point start = Clock::now();
    auto program = std::make_unique<Program>(folder);
    times.windowMs = msSince(start);
    {
        Probe probe(program->c);
        program->untilInPlace();
        times.inPlaceMs = msSince(start);
        std::this_thread::sleep_for(20ms);
        QCoreApplication::processEvents();
        times.unansweredMs = probe.longestMs();
    }
    // The engineer's last edit, still owed to the disk when the quit comes.
    std::vector<SceneCue> cues = program->c.scenes().sceneTableState().cues;
    if (!cues.empty()) cues.front().note = "Last look";
    program->c.scenes().setCues(std::move(cues));
    QCoreApplication::processEvents();
    const Clock::time_point quit = Clock::now();
    program->c.finishAtQuit();
    program->window.reset();
    times.quitMs = msSince(quit);
    return times;
}

// A start whose last show is a 400,000-point show against a start with an empty store (in the
// same run): the time until the window has painted (aim: within twice the empty start's), the
// longest time it did not answer until the show was in place (aim: 100 ms at most), and the quit
// with that show in place against a quit with a small show (aim: within twice its time).
void BM_StartAndQuit_bigShow(benchmark::State& state) {
    AppStyle::install(*qApp);
    Folder big("tickwell-bench-start-big");
    Folder small("tickwell-bench-start-small");
    Folder empty("tickwell-bench-start-empty");
    storeShow(big, bigShow(static_cast<int>(state.range(0))));
    storeShow(small, bigShow(100));
    StartTimes bigTimes;
    StartTimes smallTimes;
    StartTimes emptyTimes;
    for (auto _ : state) {
        emptyTimes = startAndQuit(empty.path);
        smallTimes = startAndQuit(small.path);
        bigTimes = startAndQuit(big.path);
    }
    state.counters["window_ms"] = bigTimes.windowMs;
    state.counters["empty_window_ms"] = emptyTimes.windowMs;
    state.counters["window_over_empty"] = bigTimes.windowMs / emptyTimes.windowMs;
    state.counters["in_place_ms"] = bigTimes.inPlaceMs;
    state.counters["unanswered_ms"] = bigTimes.unansweredMs;
    state.counters["quit_ms"] = bigTimes.quitMs;
    state.counters["small_quit_ms"] = smallTimes.quitMs;
    state.counters["quit_over_small"] = bigTimes.quitMs / smallTimes.quitMs;
}
BENCHMARK(BM_StartAndQuit_bigShow)->Arg(400'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Memory ---

// The same 200,000-point show opened ten times in a row in one window: the memory the process
// holds after the first open and after the tenth (aim: within 10 %), and what the show adds to
// the memory of the program without it, against the show file's size: resident, and what the
// heap holds in use of it.
void BM_OpenShow_memory(benchmark::State& state) {
    AppStyle::install(*qApp);
    Folder folder("tickwell-bench-memory");
    const std::uint64_t bytes = folder.write("Show.tbtickwell", bigShow(static_cast<int>(state.range(0))));
    double before = 0;
    double first = 0;
    double tenth = 0;
    double heapBefore = 0;
    double heapFirst = 0;
    for (auto _ : state) {
        Program program(folder.path);
        program.untilInPlace();
        before = residentMB();
        heapBefore = heapInUseMB();
        for (int open = 1; open <= 10; ++open) {
            program.open(folder.path / "Show.tbtickwell");
            // The writers of the show's stored copy are done with their copies.
            program.c.finishAtQuit();
            QCoreApplication::processEvents();
            if (open == 1) {
                first = residentMB();
                heapFirst = heapInUseMB();
            }
        }
        tenth = residentMB();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["before_MB"] = before;
    state.counters["first_MB"] = first;
    state.counters["tenth_MB"] = tenth;
    state.counters["tenth_over_first"] = tenth / first;
    state.counters["show_over_file"] = (first - before) / (static_cast<double>(bytes) / 1e6);
    state.counters["heap_show_over_file"] = (heapFirst - heapBefore) / (static_cast<double>(bytes) / 1e6);
}
BENCHMARK(BM_OpenShow_memory)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
