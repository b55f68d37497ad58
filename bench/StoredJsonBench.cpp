#include <benchmark/benchmark.h>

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

template <class Parse>
void parseShow(benchmark::State& state, Parse parse) {
    const std::string& text = showText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json document = parse(text);
        benchmark::DoNotOptimize(document);
        if (document.is_discarded()) state.SkipWithError("the show did not parse");
        state.PauseTiming();
        document = nullptr;  // freed outside the timing
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Every stored document is parsed with its nesting checked.
void BM_StoredJson_parse(benchmark::State& state) {
    parseShow(state, [](const std::string& text) { return Json::parse(text); });
}
BENCHMARK(BM_StoredJson_parse)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The reference: the same document parsed without the check.
void BM_StoredJson_parsePlain(benchmark::State& state) {
    parseShow(state, [](const std::string& text) { return nlohmann::json::parse(text, nullptr, false); });
}
BENCHMARK(BM_StoredJson_parsePlain)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwell
