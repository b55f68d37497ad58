#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <vector>

#include "views/timeline/WaveformDrawing.hpp"
#include "waves/AudioWave.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {
namespace {

constexpr int rowWidth = 2000;
constexpr int rowHeight = 56;
constexpr double day = 86400;

// A whole day of audio file at the waves' 50 columns per second (4.3 million level bytes).
const AudioWave& dayLongWave() {
    static const AudioWave wave = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> level(0, 255);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(day * AudioWave::rate));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(level(random));
        AudioWave w;
        w.id = UUID::random();
        w.name = "day.wav";
        w.take = LevelTake{UUID::random(), 0, AudioWave::rate, {AudioWave::track}, {LevelBytes(std::move(bytes))}};
        return w;
    }();
    return wave;
}

// One waveform row 2,000 points wide showing the whole day, drawn from the warm peak cache into
// the row's picture: the columns asked of the pyramid, the one path of bars filled once, the two
// marks. The budget is 5 ms a row.
void BM_WaveformRow_paint(benchmark::State& state) {
    const AudioWave& wave = dayLongWave();
    PeakPyramid pyramid;
    const WaveformDrawing::Window window{0, day, rowWidth};
    QImage image(rowWidth, rowHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&image);
        WaveformDrawing::paint(warm, QSizeF(rowWidth, rowHeight), wave, window, 1, pyramid);
    }
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        WaveformDrawing::paint(painter, QSizeF(rowWidth, rowHeight), wave, window, 1, pyramid);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaveformRow_paint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
