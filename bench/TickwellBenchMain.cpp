#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Prints, after the usual table, each throughput compared with its reference measured in the
// same run, so the figure holds whatever machine runs it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && run.run_type == Run::RT_Iteration) {
                throughput_[run.benchmark_name()] = items->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("BM_LTCDecode_ours", "BM_LTCDecode_libltc", "LTC decoding, ours over libltc");
        ratio("BM_TimelineUndo_push", "BM_TimelineUndo_copyBytes", "Timeline undo step, against copying its level bytes");
    }

private:
    void ratio(const std::string& ours, const std::string& reference, const char* what) const {
        const auto a = throughput_.find(ours);
        const auto b = throughput_.find(reference);
        if (a == throughput_.end() || b == throughput_.end() || b->second <= 0) return;
        std::printf("%s: %.2fx throughput\n", what, a->second / b->second);
    }

    std::map<std::string, double> throughput_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The one application of the process, for the benchmarks that need Qt, ended before Qt's own
    // statics go. Widgets draw offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
