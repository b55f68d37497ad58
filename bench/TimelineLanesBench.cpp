#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BenchController.hpp"
#include "faders/AutoRange.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LanePainter.hpp"
#include "views/timeline/lanes/LanesCanvas.hpp"

namespace tickwell {
namespace {

const FaderTrack ch1{0, 0, std::nullopt};

Timecode tcAt(double seconds, int fps) {
    const auto frames = static_cast<std::int64_t>(seconds * fps);
    return Timecode{static_cast<int>(frames / fps / 3600), static_cast<int>(frames / fps / 60 % 60),
                    static_cast<int>(frames / fps % 60), static_cast<int>(frames % fps)};
}

// `n` points of one strip spread over `seconds` from 01:00:00:00, every tenth selected. `jagged`:
// every point at a random level between -40 and +5 dB; otherwise the levels wander like a recorded
// hand move, by up to 1.5 dB from point to point.
LanesCanvas laneWithPoints(int n, double seconds, double width, bool jagged = false) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> level(-40, 5);
    std::uniform_real_distribution<double> step(-1.5, 1.5);
    std::vector<FaderPoint> points;
    auto selected = std::make_shared<std::unordered_set<UUID>>();
    double walk = -10;
    for (int i = 0; i < n; ++i) {
        walk = std::clamp(walk + step(random), -40.0, 5.0);
        points.emplace_back(UUID::random(), tcAt(3600 + seconds * i / n, 25), ch1, jagged ? level(random) : walk);
        if (i % 10 == 0) selected->insert(points.back().id);
    }
    LanesCanvas canvas;
    canvas.lay = {ch1, 0, 96, 24};
    canvas.viewStart = 3600;
    canvas.span = seconds;
    canvas.width = width;
    canvas.pts = std::make_shared<const std::vector<FaderPoint>>(std::move(points));
    canvas.dotsSel = std::move(selected);
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch1, tcAt(3600, 25), tcAt(3600 + seconds / 2, 25), false)};
    canvas.setup = std::make_shared<const FaderSetup>(setup);
    canvas.fillEmpty();
    return canvas;
}

LevelTake take(FaderTrack track, double start, double seconds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(seconds * 50));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    return LevelTake{UUID::random(), start, 50, {track}, {LevelBytes(std::move(bytes))}};
}

// Deciding whether a lane paints again: flat in the number of points (the lists are never
// compared), from 10 to 100,000 points.
void BM_LanesCanvas_compare(benchmark::State& state) {
    const LanesCanvas a = laneWithPoints(static_cast<int>(state.range(0)), 600, 1920);
    LanesCanvas b = a;
    b.pts = laneWithPoints(static_cast<int>(state.range(0)), 600, 1920).pts;
    for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_LanesCanvas_compare)->ArgName("points")->Arg(10)->Arg(1000)->Arg(100000);

// One lane 1,920 pt wide with 2,000 points, three level shapes and two waveforms, half of it in an
// automation area; `jagged` 1: every point jumps to a random level (a worst case of line length).
void BM_LanePaint(benchmark::State& state) {
    LanesCanvas canvas = laneWithPoints(2000, 600, 1920, state.range(0) != 0);
    canvas.shapes = std::make_shared<const std::vector<LevelTake>>(
        std::vector<LevelTake>{take(ch1, 3600, 200, 1), take(ch1, 3800, 200, 2), take(ch1, 4000, 200, 3)});
    std::vector<AudioWave> waves(2);
    for (std::size_t i = 0; i < waves.size(); ++i) {
        waves[i].id = UUID::random();
        waves[i].take = take(AudioWave::track, 3600 + 300.0 * static_cast<double>(i), 300, 10 + static_cast<unsigned>(i));
        waves[i].lane = ch1;
    }
    canvas.laneWaves = std::make_shared<const std::vector<AudioWave>>(std::move(waves));
    QImage image(1920, 96, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        paintLane(painter, QSizeF(1920, 96), canvas);
    }
}
BENCHMARK(BM_LanePaint)->Unit(benchmark::kMillisecond)->ArgName("jagged")->Arg(0)->Arg(1);

// One hover event over a lane of 50,000 points (all on the hovered strip, every tenth selected, an
// automation area and mute changes on it): the point, spans, area edge, selection bar and add
// ghost under the mouse. The strips' lines are worked out once per change of the points
// (`BM_LaneHover_afterEdit` measures the first event after one).
struct HoverBench : LanesFrame {
    BenchController bench{"tickwell-bench-hover", true};
    Controller& c = bench.c;
    TimelineModel model{c};
    TimelineViewState& view = model.state();
    ModifierSource keys{[] { return ModifierKeys{.ctrl = true}; }};
    LaneEditor editor{model, view, keys, *this};
    std::vector<LaneBand> lay{{ch1, 0, 96, 24}};

    HoverBench() {
        const LanesCanvas lane = laneWithPoints(50000, 3000, 1920);
        c.faderAutomation().setFaderPoints(*lane.pts);
        FaderSetup setup = *lane.setup;
        setup.muteRows = {ch1};
        c.faderAutomation().setFaderSetup(setup);
        std::vector<MuteCue> mutes;
        for (int i = 0; i < 200; ++i) mutes.push_back(MuteCue{UUID::random(), tcAt(3600 + i * 15, 25), ch1, i % 2 == 0});
        c.faderAutomation().setMuteCues(std::move(mutes));
        view.window.viewStart = 3600;
        view.window.span = 3000;
        view.window.width = 1920;
        view.selection.selectedDots = *lane.dotsSel;
    }
    // A hover asks its frame for the pointer's shape only.
    void setLanesCursor(Cursor) override {}
    TimelineClock::time_point now() const override { return TimelineClock::now(); }
    std::chrono::milliseconds doubleClickInterval() const override { return std::chrono::milliseconds(400); }
    void showLanesMenu(const QPoint&, std::vector<HoverTarget>) override {}
};

void BM_LaneHover(benchmark::State& state) {
    HoverBench bench;
    double x = 0;
    for (auto _ : state) {
        bench.editor.hover(ViewPoint{x, 40}, bench.lay);
        x = x > 1900 ? 0 : x + 7;
    }
}
BENCHMARK(BM_LaneHover)->Unit(benchmark::kMicrosecond);

void BM_LaneHover_afterEdit(benchmark::State& state) {
    HoverBench bench;
    const std::vector<FaderPoint> points = bench.c.automationState().faderPoints;
    double x = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.c.faderAutomation().setFaderPoints(points);  // a new revision
        state.ResumeTiming();
        bench.editor.hover(ViewPoint{x, 40}, bench.lay);
        x = x > 1900 ? 0 : x + 7;
    }
}
BENCHMARK(BM_LaneHover_afterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
