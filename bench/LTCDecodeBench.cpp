/*
 * Times three ways of reading timecode from the same minute of generated LTC audio: LTCDecoder,
 * libltc as the yardstick, and TimecodeEngine. Each takes the signal in blocks of 256 samples and
 * counts what comes out. A fresh decoder is made in each iteration, so its setup is part of the
 * measured time and no state carries over.
 */
#include <benchmark/benchmark.h>
#include <ltc.h>

#include "LibLTC.hpp"
#include "time/LTCDecoder.hpp"
#include "time/TimecodeEngine.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;
constexpr std::size_t blockSize = 256;

// Sixty seconds of 25 fps LTC, made once outside the timed loops.
const std::vector<float>& showSignal() {
    // Built on the first call, which each benchmark makes before its loop. 1500 frames at 48000 /
    // 25 = 1920 samples each come to about 2.88 million samples.
    static const std::vector<float> samples =
        testkit::LibLTC::encode(sampleRate, FrameRate::fps25, {1, 0, 0, 0}, 60 * 25);
    return samples;
}

template <class Block>
void inBlocks(const std::vector<float>& samples, Block&& block) {
    for (std::size_t at = 0; at < samples.size(); at += blockSize) {
        // The last block may be shorter: 600 samples would go out as 256, 256 and 88.
        block(std::span<const float>(samples.data() + at, std::min(blockSize, samples.size() - at)), at);
    }
}

void BM_LTCDecode_ours(benchmark::State& state) {
    const auto& samples = showSignal();
    for (auto _ : state) {
        LTCDecoder decoder(sampleRate);
        int frames = 0;
        inBlocks(samples, [&](std::span<const float> block, std::size_t) {
            decoder.process(block, [&](const LTCEvent& e) { frames += e.isFrame() ? 1 : 0; });
        });
        benchmark::DoNotOptimize(frames);
    }
    // Items are samples, so items per second divided by 48000 tells how many times faster than
    // real time the decoding runs.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_LTCDecode_ours)->Unit(benchmark::kMillisecond);

void BM_LTCDecode_libltc(benchmark::State& state) {
    const auto& samples = showSignal();
    // The leading :: selects libltc's C type, since the plain name means tickwell's own class
    // here.
    for (auto _ : state) {
        ::LTCDecoder* decoder = ltc_decoder_create(static_cast<int>(sampleRate / 25), 32);
        int frames = 0;
        LTCFrameExt frame;
        // Reading after every block keeps the 32-entry queue from filling, as a block is far
        // shorter than one 1920-sample frame.
        inBlocks(samples, [&](std::span<const float> block, std::size_t at) {
            // libltc takes a mutable pointer but only reads the samples.
            ltc_decoder_write_float(decoder, const_cast<float*>(block.data()), block.size(), static_cast<ltc_off_t>(at));
            while (ltc_decoder_read(decoder, &frame)) ++frames;
        });
        ltc_decoder_free(decoder);
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_LTCDecode_libltc)->Unit(benchmark::kMillisecond);

void BM_TimecodeEngine(benchmark::State& state) {
    const auto& samples = showSignal();
    for (auto _ : state) {
        TimecodeEngine engine(sampleRate, 10);
        int ticks = 0;
        inBlocks(samples, [&](std::span<const float> block, std::size_t) {
            engine.process(block, [&](const FrameTick&) { ++ticks; });
        });
        benchmark::DoNotOptimize(ticks);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_TimecodeEngine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
