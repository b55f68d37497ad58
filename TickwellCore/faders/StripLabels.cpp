/*
 * Builds the default strip lists and the labels shown for strips and their sends. A send is a
 * strip with an aux number, and apart from pan that number is a position in the targets list, so
 * the order of targets decides what an aux is called. trackLabel splits a send into source and
 * aux; auxLabel looks the aux up and calls trackLabel again for the bus.
 */
#include "faders/StripLabels.hpp"

#include <algorithm>
#include <utility>

namespace tickwell::StripLabels {

namespace {

std::vector<FaderTrack> strips(std::initializer_list<std::pair<std::int64_t, std::int64_t>> typeCounts) {
    std::vector<FaderTrack> list;
    for (const auto& [type, count] : typeCounts) {
        for (std::int64_t index = 0; index < count; ++index) list.push_back({type, index, std::nullopt});
    }
    return list;
}

}  // namespace

std::vector<FaderTrack> defaultStrips() {
    std::vector<FaderTrack> list = strips({{FaderTrack::channel, 64},
                                           {FaderTrack::group, 8},
                                           {FaderTrack::fx, 8},
                                           {FaderTrack::mon, 16},
                                           {FaderTrack::matrix, 8},
                                           {FaderTrack::lr, 1},
                                           {FaderTrack::center, 1},
                                           {FaderTrack::mono, 1}});
    // The result follows FaderTrack's own ordering, whatever the order of the table above.
    std::stable_sort(list.begin(), list.end());
    return list;
}

// Left unsorted because position is the aux number: aux 0 to 7 are the fx strips, aux 8 to 23 the
// mon strips.
std::vector<FaderTrack> defaultSendTargets() { return strips({{FaderTrack::fx, 8}, {FaderTrack::mon, 16}}); }

std::string trackLabel(const FaderTrack& track, std::span<const FaderTrack> targets, const Names& names, bool estonian) {
    if (track.aux) {
        return trackLabel(track.source(), targets, names, estonian) + "  \u2192  " +
               auxLabel(*track.aux, targets, names, estonian);
    }
    const std::string label = track.shortLabel();
    const auto name = names.find(track);
    // A name equal to the strip's default adds nothing, so the short label stands alone.
    if (name == names.end() || track.isDefaultName(name->second)) return label;
    return label + "  " + name->second;
}

std::string auxLabel(std::int64_t aux, std::span<const FaderTrack> targets, const Names& names, bool estonian) {
    if (aux == FaderTrack::panAux) return estonian ? "Panoraam" : "Pan";
    if (aux >= 0 && static_cast<std::size_t>(aux) < targets.size()) {
        // An aux bus is a strip of its own; source() keeps a malformed target from recursing.
        return trackLabel(targets[static_cast<std::size_t>(aux)].source(), targets, names, estonian);
    }
    // Reached for an aux without a target: aux 30 with 24 targets reads "Aux 31".
    return "Aux " + std::to_string(aux + 1);
}

std::vector<FaderTrack> choices(std::span<const FaderTrack> strips, std::size_t targetCount) {
    std::vector<FaderTrack> list;
    for (const FaderTrack& strip : strips) {
        if (strip.type != FaderTrack::channel && strip.type != FaderTrack::group && strip.type != FaderTrack::fx) continue;
        // With 24 targets each accepted strip gives 25 entries: its pan first, then aux 0 to 23.
        list.push_back(FaderTrack::pan(strip));
        for (std::size_t aux = 0; aux < targetCount; ++aux) {
            list.push_back({strip.type, strip.idx, static_cast<std::int64_t>(aux)});
        }
    }
    return list;
}

}  // namespace tickwell::StripLabels
