#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "waves/AudioWaveReader.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell {
namespace {

constexpr double waveRate = 50;
constexpr std::size_t threeHours = 540'000;  // columns at 50 per second
constexpr int pixelColumns = 1000;

std::vector<std::uint8_t> levels(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(level(random));
    return bytes;
}

const LevelTake& threeHourWave() {
    static const LevelTake take{UUID::random(), 3600, waveRate, {FaderTrack{}}, {LevelBytes(levels(threeHours, 1))}};
    return take;
}

// Building the pyramid of a three-hour wave: the first drawing after an import.
void BM_PeakPyramid_build(benchmark::State& state) {
    const std::vector<LevelTake> takes{threeHourWave()};
    const double step = static_cast<double>(threeHours) / waveRate / pixelColumns;
    for (auto _ : state) {
        PeakPyramid pyramid;
        benchmark::DoNotOptimize(pyramid.columns(takes, FaderTrack{}, 3600, step, pixelColumns));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(threeHours));
}
BENCHMARK(BM_PeakPyramid_build)->Unit(benchmark::kMillisecond);

// One 1000-pixel row of the same wave from a warm cache, at window spans from 30 s to 3 h.
void BM_PeakPyramid_query(benchmark::State& state) {
    const std::vector<LevelTake> takes{threeHourWave()};
    const double span = static_cast<double>(state.range(0));
    PeakPyramid pyramid;
    pyramid.columns(takes, FaderTrack{}, 3600, span / pixelColumns, pixelColumns);
    double from = 3600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pyramid.columns(takes, FaderTrack{}, from, span / pixelColumns, pixelColumns));
        from = from + 7 > 3600 + 10800 - span ? 3600 : from + 7;  // scroll along
    }
    state.SetItemsProcessed(state.iterations() * pixelColumns);
}
BENCHMARK(BM_PeakPyramid_query)->ArgName("span_s")->Arg(30)->Arg(300)->Arg(1800)->Arg(10800);

// A day of console levels in 4-minute pieces (360 takes at 25 columns per second), six lanes
// drawn over the whole day. The lanes' 2160 pyramids fit the standard cache; a cache of 1000
// entries overflows on every redraw and rebuilds as it goes.
void BM_PeakPyramid_day(benchmark::State& state) {
    const std::vector<FaderTrack> lanes{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {3, 0}};
    const std::size_t pieceColumns = 240 * 25;
    std::vector<LevelTake> takes;
    for (int i = 0; i < 360; ++i) {
        LevelTake take{UUID::random(), i * 240.0, 25, lanes, {}};
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            take.data.emplace_back(levels(pieceColumns, static_cast<unsigned>(i * 8 + static_cast<int>(k))));
        }
        takes.push_back(std::move(take));
    }
    PeakPyramid pyramid(static_cast<std::size_t>(state.range(0)));
    const double step = 86400.0 / pixelColumns;
    for (auto _ : state) {
        for (const FaderTrack& lane : lanes) benchmark::DoNotOptimize(pyramid.columns(takes, lane, 0, step, pixelColumns));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lanes.size()));
}
BENCHMARK(BM_PeakPyramid_day)->ArgName("cache")->Arg(4000)->Arg(1000)->Unit(benchmark::kMillisecond);

// A ten-minute stereo 24-bit file at 48 kHz, written once into the temporary folder.
class BenchWave {
public:
    static constexpr sf_count_t frames = 10 * 60 * 48000;

    BenchWave() : path_(std::filesystem::temp_directory_path() / ("tickwell-bench-" + std::to_string(getpid()) + ".wav")) {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        SNDFILE* file = sf_open(path_.c_str(), SFM_WRITE, &info);
        if (file == nullptr) throw std::runtime_error(sf_strerror(nullptr));
        std::mt19937 random(3);
        std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
        std::vector<float> block(2 * 48000);
        for (sf_count_t at = 0; at < frames; at += 48000) {
            for (float& s : block) s = sample(random);
            sf_writef_float(file, block.data(), 48000);
        }
        sf_close(file);
    }
    ~BenchWave() { std::filesystem::remove(path_); }
    BenchWave(const BenchWave&) = delete;
    BenchWave& operator=(const BenchWave&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Reading a ten-minute stereo file into its waveform, as the import does (frames per second).
void BM_AudioWaveRead(benchmark::State& state) {
    static const BenchWave wave;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AudioWaveReader::read(wave.path(), true, 0, [] { return false; }, [](double) {}));
    }
    state.SetItemsProcessed(state.iterations() * BenchWave::frames);
}
BENCHMARK(BM_AudioWaveRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
