#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <chrono>
#include <algorithm>
#include <string>
#include <vector>

#include "BenchController.hpp"
#include "BenchTakes.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineHeader.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {
namespace {

// A show of 20,000 points over 40 strips and three hours of console level shapes.
struct TimelineShow : BenchController {
    TimelineShow() : BenchController("tickwell-bench-timeline", true) {
        std::vector<FaderPoint> points;
        for (int i = 0; i < 20000; ++i) {
            points.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25),
                                FaderTrack{FaderTrack::channel, i % 40}, -40.0 + i % 40);
        }
        c.faderAutomation().setFaderPoints(std::move(points));
        c.wavesAndLevels().setLevelTakes(threeHourTakes());
    }
};

// An undo step of the timeline before an edit of a show with three hours of console level
// shapes (360 takes, 17.3 MB) and 20,000 points, each after an edit of the points: the points
// are copied, the level shapes shared.
void BM_TimelineUndo_push(benchmark::State& state) {
    TimelineShow bench;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FaderPoint> edited = bench.c.automationState().faderPoints;
        edited.back().level += 0.1;
        bench.c.faderAutomation().setFaderPoints(std::move(edited));
        state.ResumeTiming();
        bench.c.faderAutomation().pushTimelineUndo();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineUndo_push)->Unit(benchmark::kMicrosecond);

// The reference: the same snapshot made of plain copies of the lists and their level bytes.
void BM_TimelineUndo_copyBytes(benchmark::State& state) {
    TimelineShow bench;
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
    TimelineShow bench;
    FaderTimelineView view(bench.c);
    view.resize(1200, 800);
    view.show();
    view.model().state().tools.follow = false;
    view.model().state().window.viewStart = 3600;
    view.model().state().window.span = 30;
    view.model().touched(TimelineViewModel::Change::window);
    // The first layout and paint settle before the watch begins.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settled) QApplication::processEvents();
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
        QApplication::processEvents();
        noteColumn();
    }
    state.counters["paints"] = static_cast<double>(watch.paints.size());
    state.counters["beyond_playhead"] = static_cast<double>(watch.beyond(columns));
}
BENCHMARK(BM_FaderPlayhead_ticks)->Iterations(90)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tickwell
