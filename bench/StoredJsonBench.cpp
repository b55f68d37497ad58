#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "show/ShowFile.hpp"
#include "support/JsonParse.hpp"

namespace tickwell {
namespace {

// A show of `points` fader points over 40 strips, as the program saves it (100,000 points are
// some 12.6 MB).
const std::string& showText(int points) {
    static std::map<int, std::string> texts;
    auto [entry, made] = texts.try_emplace(points);
    if (made) {
        ShowFile show;
        show.offsetText = "00:00:00:00";
        std::vector<FaderPoint> list;
        for (int i = 0; i < points; ++i) {
            list.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25),
                              FaderTrack{FaderTrack::channel, i % 40}, -40.0 + i % 40 + 0.25);
        }
        show.faderPoints = std::move(list);
        entry->second = show.encode();
    }
    return entry->second;
}

using Clock = std::chrono::steady_clock;

// How long `parse` takes for `text`; the document is freed outside the timing.
template <class Parse>
double parseSeconds(benchmark::State& state, const std::string& text, Parse parse) {
    const Clock::time_point start = Clock::now();
    nlohmann::json document = parse(text);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(document);
    if (document.is_discarded()) state.SkipWithError("the show did not parse");
    return seconds;
}

// Every stored document is parsed with its nesting checked (the iteration's time). The plain
// parse of the same show, taken in turn with it so that both see the same load, is the
// reference: `checked_over_plain` is the ratio of their total times.
void BM_StoredJson_parse(benchmark::State& state) {
    const std::string& text = showText(static_cast<int>(state.range(0)));
    const auto checked = [](const std::string& t) { return Json::parse(t); };
    const auto plain = [](const std::string& t) { return nlohmann::json::parse(t, nullptr, false); };
    double checkedTotal = 0;
    double plainTotal = 0;
    bool checkedFirst = true;  // in turns, so that neither always finds the heap as the other left it
    for (auto _ : state) {
        double c = 0;
        double p = 0;
        if (checkedFirst) {
            c = parseSeconds(state, text, checked);
            p = parseSeconds(state, text, plain);
        } else {
            p = parseSeconds(state, text, plain);
            c = parseSeconds(state, text, checked);
        }
        checkedFirst = !checkedFirst;
        checkedTotal += c;
        plainTotal += p;
        state.SetIterationTime(c);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["plain_ms"] = 1e3 * plainTotal / static_cast<double>(state.iterations());
    state.counters["checked_over_plain"] = checkedTotal / plainTotal;
}
BENCHMARK(BM_StoredJson_parse)->Arg(100'000)->Arg(200'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
