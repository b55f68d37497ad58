/*
 * Picks the selected points out of the list in one pass, gathering their kinds and distinct
 * rounded levels on the way, then builds the key from the ids. levelText gives a text only when
 * one rounded level is left.
 */
#include "views/timeline/PointSelection.hpp"

#include <algorithm>
#include <cmath>

#include "faders/LevelText.hpp"
#include "faders/PanLaw.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

PointSelection PointSelection::of(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& selected) {
    PointSelection selection;
    for (const FaderPoint& point : points) {
        if (!selected.contains(point.id)) continue;
        selection.points.push_back(point);
        // -6.04 and -5.96 both round to -60 and so count as one level.
        selection.levels.insert(static_cast<std::int64_t>(std::round(point.level * 10)));
        (point.track.isPan() ? selection.kinds.pan : selection.kinds.notPan) = true;
    }
    if (selection.kinds.onlyPan()) selection.panTrack = selection.points.front().track;
    std::vector<std::string> ids;
    ids.reserve(selected.size());
    for (const UUID& id : selected) ids.push_back(id.text());
    // An unordered_set has no fixed order; unsorted, one and the same selection could give
    // different keys.
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) selection.key += id;
    return selection;
}

QString PointSelection::levelText() const {
    if (levels.size() != 1) return {};
    const double level = points.front().level;
    return QString::fromStdString(panTrack ? PanLaw::text(level) : dbText(level, isEstonian()));
}

}  // namespace tickwell
