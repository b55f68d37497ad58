#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// What the point inspector shows of the selected fader points, derived afresh from the points
// and the selection at every refresh. Pure.
struct PointSelection {
    // Whether the selected points are pan points, fader or send points, or both.
    struct Kinds {
        bool pan = false;
        bool notPan = false;
        // All selected points are of one kind (false for an empty selection).
        bool single() const { return pan != notPan; }
        bool onlyPan() const { return pan && !notPan; }
        friend bool operator==(const Kinds&, const Kinds&) = default;
    };

    // The selected points in the order of the list; ids that match no point are left out.
    std::vector<FaderPoint> points;
    // The levels to a tenth of a dB (halves away from zero), as round(level × 10).
    std::set<std::int64_t> levels;
    Kinds kinds;
    // The first point's track when every selected point is a pan point.
    std::optional<FaderTrack> panTrack;
    // Every selected id (matched or not) as text, sorted and joined: the edit fields' identity.
    std::string key;

    static PointSelection of(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& selected);

    // The levels differ, or pans are mixed with levels.
    bool mixed() const { return levels.size() > 1 || (kinds.pan && kinds.notPan); }
    // The level field's text: the common level as pan or dB text, else empty.
    QString levelText() const;
};

}  // namespace tickwell
