/*
 * Copies one track's points into a clip and pairs source strips with target lanes for a paste.
 * Both paste functions first reduce the clip's items to distinct, sorted tracks through sourcesOf.
 * They return pairs alone; placing the points is left to the caller.
 */
#include "views/timeline/RowClipboard.hpp"

#include <algorithm>

#include "faders/FaderPoints.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::RowClipboard {

std::optional<Clip> copyRow(const std::vector<FaderPoint>& points, const FaderTrack& track, int fps) {
    std::vector<FaderPoint> row;
    std::copy_if(points.begin(), points.end(), std::back_inserter(row),
                 [&](const FaderPoint& point) { return point.track == track; });
    // Returning none instead of an empty clip lets the caller tell that there is nothing to store.
    if (row.empty()) return std::nullopt;
    Clip clip{.items = {}, .span = 0, .whole = true};
    for (const FaderPoint& point : FaderPoints::sorted(std::move(row))) {
        clip.items.push_back({point.track, FaderTimeline::seconds(point.tc, fps), point.level});
    }
    return clip;
}

namespace {

// The clipboard's strips, each once, in strip order.
std::vector<FaderTrack> sourcesOf(const std::vector<Clip::Item>& items) {
    std::vector<FaderTrack> sources;
    for (const Clip::Item& item : items) {
        // Items of one track needn't be adjacent, so the whole list of tracks found so far is
        // searched.
        if (std::find(sources.begin(), sources.end(), item.track) == sources.end()) sources.push_back(item.track);
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

}  // namespace

std::vector<std::pair<FaderTrack, FaderTrack>> pasteTargets(const std::vector<Clip::Item>& items,
                                                            const std::vector<FaderTrack>& lanes,
                                                            const std::unordered_set<FaderTrack>& selectedLanes) {
    const std::vector<FaderTrack> sources = sourcesOf(items);
    std::vector<FaderTrack> targets;
    // Walking the lanes instead of the set gives lane order and drops selected tracks that aren't
    // among the lanes.
    std::copy_if(lanes.begin(), lanes.end(), std::back_inserter(targets),
                 [&](const FaderTrack& lane) { return selectedLanes.contains(lane); });
    std::vector<std::pair<FaderTrack, FaderTrack>> pairs;
    // One source A with lanes B and C selected gives (A, B) and (A, C). Sources A and B with the
    // same selection give (A, A) and (B, B): the selection then has no say.
    if (sources.size() == 1 && !targets.empty()) {
        for (const FaderTrack& target : targets) pairs.emplace_back(sources.front(), target);
        return pairs;
    }
    // A clip without items has no sources and ends here with an empty result.
    for (const FaderTrack& source : sources) pairs.emplace_back(source, source);
    return pairs;
}

std::vector<std::pair<FaderTrack, FaderTrack>> pasteOnto(const std::vector<Clip::Item>& items, const FaderTrack& target) {
    const std::vector<FaderTrack> sources = sourcesOf(items);
    if (sources.empty()) return {};
    return {{sources.front(), target}};
}

}  // namespace tickwell::RowClipboard
