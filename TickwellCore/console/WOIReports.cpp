/*
 * Turns the arguments of console reports into maps, most of them keyed by strip. channelValues()
 * and channelNames() share forEachNamedGroup(), which finds groups of varying length by their
 * leading string; sendValues(), sceneList() and meterLevels() step through records of fixed size.
 * A malformed record is skipped and the others are kept. Levels pass through FaderLaw::reported()
 * first, and one it gives no value for is left out.
 */
#include "console/WOIReports.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "faders/FaderLaw.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell::WOI {

namespace {

// The limits are inclusive and the numbers start at 0, so this allows 512 strips.
constexpr std::int64_t maxStripIndex = 511;
constexpr std::int64_t maxAux = 63;
constexpr std::int64_t maxSceneIndex = 99'999;

bool isString(const Arg& arg) { return std::holds_alternative<std::string>(arg.value()); }

// A strip of a kind we handle, with an index the console can have.
std::optional<FaderTrack> acceptedStrip(const Arg& typeArg, const Arg& idxArg) {
    const auto type = typeArg.intValue();
    const auto idx = idxArg.intValue();
    if (!type || !idx) return std::nullopt;
    const auto& types = FaderTrack::supportedTypes;
    if (std::find(types.begin(), types.end(), *type) == types.end()) return std::nullopt;
    if (*idx < 0 || *idx > maxStripIndex) return std::nullopt;
    // The empty third member stands for the strip itself; sendValues() puts the aux number there.
    return FaderTrack{*type, *idx, std::nullopt};
}

// Each group starts at a string argument (the strip's name) and runs up to the next string.
template <class Visit>
void forEachNamedGroup(std::span<const Arg> args, Visit visit) {
    // The first argument belongs to no group, even when it is a string.
    std::size_t i = 1;
    while (i < args.size()) {
        if (!isString(args[i])) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < args.size() && !isString(args[j])) ++j;
        // For 0, "A", 1, 2, -5.0, "B", 1, 3 the visits get the four arguments from "A" and the
        // three from "B"; channelValues() then skips the second as too short, while channelNames()
        // can use both.
        visit(args.subspan(i, j - i));
        i = j;
    }
}

}  // namespace

std::unordered_map<FaderTrack, double> channelValues(std::span<const Arg> args) {
    std::unordered_map<FaderTrack, double> values;
    forEachNamedGroup(args, [&](std::span<const Arg> group) {
        // A group holds name, type, index and level, then possibly more.
        if (group.size() < 4) return;
        const auto strip = acceptedStrip(group[1], group[2]);
        const auto level = group[3].doubleValue();
        if (!strip || !level) return;
        // A level that reported() turns down does not stop the pan below from being read.
        if (const auto reported = FaderLaw::reported(*level)) values[*strip] = FaderLaw::clamp(*reported);
        // With just four members the last one is the level, which would be taken for the pan.
        if (group.size() < 5) return;
        // The pan is the group's last member, whatever lies between.
        const auto pan = group.back().doubleValue();
        if (pan && std::isfinite(*pan)) values[FaderTrack::pan(*strip)] = PanLaw::level(*pan);
    });
    return values;
}

std::unordered_map<FaderTrack, std::string> channelNames(std::span<const Arg> args) {
    std::unordered_map<FaderTrack, std::string> names;
    forEachNamedGroup(args, [&](std::span<const Arg> group) {
        if (group.size() < 3) return;
        // Each group starts at a string, so the name is always present here.
        if (const auto strip = acceptedStrip(group[1], group[2])) names[*strip] = *group[0].stringValue();
    });
    return names;
}

std::unordered_map<FaderTrack, double> sendValues(std::span<const Arg> args) {
    std::unordered_map<FaderTrack, double> values;
    const auto aux = args.empty() ? std::nullopt : args[0].intValue();
    // Five arguments are the least that hold one send: the aux, one that is not read, and a triple
    // of type, index and level.
    if (!aux || *aux < 0 || *aux > maxAux || args.size() < 5) return values;
    // Type and index are taken as the console sends them: one aux's report is not filtered.
    for (std::size_t k = 2; k + 3 <= args.size(); k += 3) {
        const auto type = args[k].intValue();
        const auto idx = args[k + 1].intValue();
        const auto level = args[k + 2].doubleValue();
        if (!type || !idx || !level) continue;
        if (const auto reported = FaderLaw::reported(*level)) {
            // When a strip appears twice, the later level wins.
            values[FaderTrack{*type, *idx, *aux}] = FaderLaw::clamp(*reported);
        }
    }
    return values;
}

std::optional<std::map<int, std::string>> sceneList(const Message& message) {
    const auto& args = message.args;
    if (message.address != "/Notify/SceneList" || args.empty()) return std::nullopt;
    const auto announced = args[0].intValue();
    if (!announced) return std::nullopt;
    std::map<int, std::string> scenes;
    // A last index without a name is ignored.
    for (std::size_t k = 1; k + 2 <= args.size(); k += 2) {
        const auto index = args[k].intValue();
        auto name = args[k + 1].stringValue();
        if (!index || *index < 0 || *index > maxSceneIndex || !name) continue;
        // Keys count from 1, the console from 0: index 0 is stored under 1. A repeated index takes
        // the later name.
        scenes[static_cast<int>(*index) + 1] = std::move(*name);
    }
    // An empty list is a valid answer only when the console announced no scenes.
    if (scenes.empty() && *announced > 0) return std::nullopt;
    // The announced count is not compared with the pairs found: 3 announced and one valid pair
    // returns that one scene.
    return scenes;
}

}  // namespace tickwell::WOI

namespace tickwell {

std::unordered_map<FaderTrack, double> meterLevels(std::span<const WOI::Arg> args) {
    std::unordered_map<FaderTrack, double> levels;
    // One leading argument and one record of four: type, index, one that is not read, and the
    // level.
    if (args.size() < 5) return levels;
    for (std::size_t k = 1; k + 4 <= args.size(); k += 4) {
        const auto level = args[k + 3].doubleValue();
        const auto reported = level ? FaderLaw::reported(*level) : std::nullopt;
        const auto strip = WOI::acceptedStrip(args[k], args[k + 1]);
        if (!reported || !strip) continue;
        // A new strip starts at minDB, which is thus the lowest result. A strip listed twice keeps
        // its louder level, where channelValues() would keep the later one.
        double& loudest = levels.try_emplace(*strip, FaderLaw::minDB).first->second;
        loudest = std::max(loudest, *reported);
    }
    return levels;
}

}  // namespace tickwell
