#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "BenchTakes.hpp"
#include "waves/InputPeakBins.hpp"
#include "waves/WaveFiles.hpp"

namespace tickwell {
namespace {

constexpr std::size_t inputChannels = 64;
constexpr std::size_t periodFrames = 256;
constexpr double sampleRate = 48000;

// The input level reader's work in one JACK cycle of a 64-channel interface (256 frames at
// 48 kHz), reported as its share of the cycle's period ("of_period"): what the reader takes from
// the time the whole graph has.
void BM_InputPeakReader_process(benchmark::State& state) {
    InputPeakBins bins;
    bins.reset(inputChannels, static_cast<std::size_t>(sampleRate / 50));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> channels(inputChannels, std::vector<float>(periodFrames));
    for (auto& channel : channels) {
        for (float& s : channel) s = sample(random);
    }
    std::vector<const float*> buffers;
    for (const auto& channel : channels) buffers.push_back(channel.data());

    double seconds = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bins.process(buffers, periodFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The poll drains 30 times a second; here often enough that the bins stay in their room.
        if (++calls % 512 == 0) {
            state.PauseTiming();
            benchmark::DoNotOptimize(bins.drain());
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputChannels * periodFrames));
    state.counters["of_period"] = seconds / static_cast<double>(calls) / (periodFrames / sampleRate);
}
BENCHMARK(BM_InputPeakReader_process)->Unit(benchmark::kMicrosecond);

// Writing the list as levels.json holds it (bytes of levels per second).
void BM_LevelTakeList_encode(benchmark::State& state) {
    const std::vector<LevelTake>& takes = threeHourTakes();
    for (auto _ : state) benchmark::DoNotOptimize(WaveFiles::encode(takes));
    state.SetBytesProcessed(state.iterations() * threeHourBytes);
}
BENCHMARK(BM_LevelTakeList_encode)->Unit(benchmark::kMillisecond);

// Reading it back at start-up, with every record's sanity test.
void BM_LevelTakeList_decode(benchmark::State& state) {
    const std::string text = WaveFiles::encode(threeHourTakes());
    for (auto _ : state) benchmark::DoNotOptimize(WaveFiles::decodeLevelTakes(text));
    state.SetBytesProcessed(state.iterations() * threeHourBytes);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LevelTakeList_decode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
