/*
 * Times writing a ten-minute LTC file to disk and checking it again. Both benchmarks use the same
 * file in one temporary folder, so the check normally reads what the write benchmark left behind.
 * Speed is reported as seconds of audio handled per second of wall time.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ltcfile/LTCFile.hpp"

namespace tickwell {
namespace {

// A ten-minute file at 48 kHz, as the file maker writes and checks it.
const LTCFile::Spec tenMinutes{{1, 0, 0, 0}, FrameRate::fps25, 600, 48000, -18};

// A folder of its own under the temporary folder, removed at the end of the run.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the X's in place, so it needs this writable string; on failure path_
        // stays empty, which ok() reports.
        std::string pattern = (std::filesystem::temp_directory_path() / "tickwell-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file() const { return path_ / "Bench LTC 01-00-00-00 25fps.wav"; }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

BenchFolder& folder() {
    // Made on first use and destroyed at normal exit, so the file outlives the benchmark that
    // wrote it.
    static BenchFolder f;
    return f;
}

void write(const std::filesystem::path& file) {
    LTCFile::write(tenMinutes, file, [](double) {}, [] { return false; });
}

void BM_LTCFileWrite(benchmark::State& state) {
    if (!folder().ok()) return state.SkipWithError("no temporary folder");
    for (auto _ : state) write(folder().file());
    // The rate divides by elapsed time: 4 iterations of 600 s in 2 s give 1200.
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(tenMinutes.seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LTCFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LTCFileVerify(benchmark::State& state) {
    if (!folder().ok()) return state.SkipWithError("no temporary folder");
    // Needed when a filter runs this benchmark alone; the write stays outside the timed loop.
    if (!std::filesystem::exists(folder().file())) write(folder().file());
    bool ok = true;
    // After one failed check the && skips the remaining ones, and the run ends as an error.
    for (auto _ : state) ok = ok && LTCFile::verify(tenMinutes, folder().file(), [] { return false; }).ok;
    if (!ok) state.SkipWithError("the file did not pass its check");
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(tenMinutes.seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LTCFileVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tickwell
