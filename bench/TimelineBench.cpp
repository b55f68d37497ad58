#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QEvent>
#include <QPaintEvent>
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchApplication.hpp"
#include "BenchTakes.hpp"
#include "NoPrompts.hpp"
#include "app/controller/Controller.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineHeader.hpp"

namespace tickwell {
namespace {

// A Controller over a settings file of its own in demonstration mode (nothing is written), not
// started: nothing runs but what a benchmark drives.
struct BenchController {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tickwell-bench-timeline-" + std::to_string(::getpid()));
    UserDefaults store{dir / "settings.json"};
    AudioSystem audio{"tickwell-bench-" + std::to_string(::getpid())};
    NoPrompts prompts;
    Controller c{ControllerEnvironment{
        .store = store,
        .audio = audio,
        .language = LanguageFlag::shared(),
        .prompts = prompts,
        .dataFolder = dir / "data",
        .stateFolder = dir / "state",
        .demo = true,
    }};

    BenchController() {
        std::vector<FaderPoint> points;
        for (int i = 0; i < 20000; ++i) {
            points.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25),
                                FaderTrack{FaderTrack::channel, i % 40}, -40.0 + i % 40);
        }
        c.setFaderPoints(std::move(points));
        c.setLevelTakes(threeHourTakes());
    }
    ~BenchController() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// An undo step of the timeline before an edit of a show with three hours of console level
// shapes (360 takes, 17.3 MB) and 20,000 points, each after an edit of the points: the points
// are copied, the level shapes shared.
void BM_TimelineUndo_push(benchmark::State& state) {
    benchApplication();
    BenchController bench;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FaderPoint> edited = bench.c.automationState().faderPoints;
        edited.back().level += 0.1;
        bench.c.setFaderPoints(std::move(edited));
        state.ResumeTiming();
        bench.c.pushTimelineUndo();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineUndo_push)->Unit(benchmark::kMicrosecond);

// The reference: the same snapshot made of plain copies of the lists and their level bytes.
void BM_TimelineUndo_copyBytes(benchmark::State& state) {
    benchApplication();
    BenchController bench;
    for (auto _ : state) {
        const Controller& c = bench.c;
        std::vector<LevelTake> levels;
        for (const LevelTake& take : c.levelsState().levelTakes) {
            LevelTake copy{take.id, take.start, take.rate, take.tracks, {}};
            for (const LevelBytes& bytes : take.data) copy.data.emplace_back(std::vector<std::uint8_t>(bytes.bytes().begin(), bytes.bytes().end()));
            levels.push_back(std::move(copy));
        }
        const TimelineSnapshot snapshot{std::make_shared<const std::vector<FaderPoint>>(c.automationState().faderPoints),
                                        std::make_shared<const std::vector<MuteCue>>(c.automationState().muteCues),
                                        c.automationState().faderSetup,
                                        std::make_shared<const std::vector<LevelTake>>(std::move(levels)),
                                        std::make_shared<const std::vector<AudioWave>>(c.levelsState().audioWaves),
                                        std::make_shared<const std::vector<LevelTake>>(c.levelsState().inputTakes)};
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineUndo_copyBytes)->Unit(benchmark::kMicrosecond);

// Keeps the paint events of the lanes, the names column, the header and the waveform rows, with
// the region each repaints in the timeline's coordinates.
class PaintWatch : public QObject {
public:
    FaderTimelineView& view;
    std::vector<QRegion> paints;

    explicit PaintWatch(FaderTimelineView& timeline) : view(timeline) {
        for (QWidget* place : {timeline.lanesPlace(), timeline.namesPlace(), static_cast<QWidget*>(&timeline.header()),
                               timeline.waveRowsPlace()}) {
            place->installEventFilter(this);
            for (QWidget* child : place->findChildren<QWidget*>()) child->installEventFilter(this);
        }
    }
    // The paints that reach beyond `columns`.
    std::int64_t beyond(const QRegion& columns) const {
        return std::count_if(paints.begin(), paints.end(), [&](const QRegion& paint) { return !(paint - columns).isEmpty(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* widget = static_cast<QWidget*>(watched);
        paints.push_back(static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&view, QPoint())));
        return false;
    }
};

// 90 clock ticks (3.6 s at 25 fps) with the playhead running across a shown timeline of 40 lanes:
// the only repaints of the lanes, names, header and waveform rows are the playhead's two columns
// ("beyond_playhead" counts the others; it must be 0).
void BM_FaderPlayhead_ticks(benchmark::State& state) {
    QApplication& app = benchApplication();
    BenchController bench;
    FaderTimelineView view(bench.c);
    view.resize(1200, 800);
    view.show();
    view.state().follow = false;
    view.state().viewStart = 3600;
    view.state().span = 30;
    view.touched(FaderTimelineView::Change::window);
    // The first layout and paint settle before the watch begins.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settled) app.processEvents();
    PaintWatch watch(view);
    QRegion columns;  // every column the line stood in, in the timeline's coordinates
    const auto noteColumn = [&] {
        const QPoint origin = view.playhead().mapTo(&view, QPoint());
        if (const std::optional<double> x = view.playhead().lineX()) {
            columns += QRect(origin.x() + static_cast<int>(*x) - 1, 0, 5, view.height());
        }
    };
    noteColumn();
    EngineSnapshot snapshot;
    snapshot.state = LockState::running;
    snapshot.rate = FrameRate::fps25;
    Timecode tc{1, 0, 1, 0};
    for (auto _ : state) {
        tc = tc.next(FrameRate::fps25);
        snapshot.tc = tc;
        bench.c.liveClock().setSnapshot(snapshot);
        app.processEvents();
        noteColumn();
    }
    state.counters["paints"] = static_cast<double>(watch.paints.size());
    state.counters["beyond_playhead"] = static_cast<double>(watch.beyond(columns));
}
BENCHMARK(BM_FaderPlayhead_ticks)->Iterations(90)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tickwell
