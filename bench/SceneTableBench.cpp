#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "BenchController.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/LazyRows.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/SceneTable.hpp"

namespace tickwell {
namespace {

// One refresh of a 300-row scene table while the console's live row jumps through it: the poll
// publishes the new live row, the table updates its rows and follows the live row, the rows now
// in view are made, and the window paints. Each must fit a 60 Hz frame (16 ms); the counter
// "worst_ms" is the slowest of the run, "worst_cpu_ms" the most processor time the main thread
// spent on one refresh (what the machine's other work cannot stretch).
void BM_SceneTable_followLiveRow(benchmark::State& state) {
    AppStyle::install(*qApp);
    double worst = 0;
    double worstCpu = 0;
    double pollMs = 0, eventsMs = 0, rowsMs = 0, paintMs = 0;
    {
        BenchController bench("tickwell-bench-table", false);
        Controller& c = bench.c;
        c.start();
        std::vector<SceneCue> cues;
        for (int row = 0; row < 300; ++row) {
            SceneCue cue(UUID::random(), Timecode::fromFrameNumber(90000 + row * 500, FrameRate::fps25), row % 128 + 1,
                         "Note " + std::to_string(row));
            if (row % 10 == 0) cue.moreTimes = std::vector{CueTime{.id = UUID::random(), .tc = cue.tc, .delay = 3, .noTime = std::nullopt}};
            cues.push_back(std::move(cue));
        }
        c.scenes().setCues(cues);
        c.scenes().setSceneDestination(0);
        QWidget window;
        window.resize(1300, 800);
        auto* table = new SceneTable({.scenes = c.scenes(),
                                      .io = c.inputsOutputs(),
                                      .showFiles = c.showFiles(),
                                      .rowCommits = c.rowCommits(),
                                      .prompts = c.prompts(),
                                      .viewSettings = c.viewSettings()},
                                     &window);
        table->setGeometry(window.rect());
        window.show();
        QCoreApplication::processEvents();

        std::size_t live = 0;
        struct Phases {
            double poll, events, rows, paint, cpu;
        };
        const auto cpuMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
        };
        const auto refresh = [&]() -> Phases {
            live = (live + 97) % cues.size();
            const double cpuStart = cpuMs();
            const auto start = std::chrono::steady_clock::now();
            c.midi().sendNow(cues[live]);
            c.poll();
            const auto t1 = std::chrono::steady_clock::now();
            // The changes reach the table, which follows the live row.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            const auto t2 = std::chrono::steady_clock::now();
            // The eased scroll's last step, at once: the rows at the live row are made.
            table->rows().ensureVisible(CueRow::key(c.scenes().sceneTableState().showGeneration, cues[live].id));
            const auto t3 = std::chrono::steady_clock::now();
            // The frame is painted.
            QCoreApplication::processEvents();
            const auto t4 = std::chrono::steady_clock::now();
            // The benchmark's own jumps are not the engineer's scrolling.
            table->userScrolled({});
            const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
            return {ms(start, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4), cpuMs() - cpuStart};
        };
        // The process's first jump also fills the font and glyph caches; a running show has them.
        refresh();
        for (auto _ : state) {
            const Phases phases = refresh();
            pollMs += phases.poll;
            eventsMs += phases.events;
            rowsMs += phases.rows;
            paintMs += phases.paint;
            worst = std::max(worst, phases.poll + phases.events + phases.rows + phases.paint);
            worstCpu = std::max(worstCpu, phases.cpu);
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["poll"] = pollMs / 200;
    state.counters["events"] = eventsMs / 200;
    state.counters["rows"] = rowsMs / 200;
    state.counters["paint"] = paintMs / 200;
}
BENCHMARK(BM_SceneTable_followLiveRow)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace tickwell
