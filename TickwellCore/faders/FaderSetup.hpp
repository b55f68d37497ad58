#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "faders/AutoRange.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/TimeMarker.hpp"

namespace tickwell {

// The per-show configuration of fader automation: the timeline's rows and lanes, which lanes play
// (R) and record (W), the recording mode, the automation areas, the markers and the show's rate.
// Lists keep their order, and equality compares them element by element.
struct FaderSetup {
    std::vector<FaderTrack> noRead;      // strips, pans and sends whose automation does not play
    std::vector<FaderTrack> write;       // strips, pans and sends whose hand moves are recorded
    bool writeNew = false;               // W also for lanes without automation yet
    std::vector<FaderTrack> shownSends;  // pan and send lanes shown under their strip
    std::vector<FaderTrack> open;        // rows unfolded to their pan and send lanes (view state)
    std::vector<TimeMarker> markers;
    std::vector<AutoRange> autoRanges;   // the automation areas; stored under "auto"
    std::vector<FaderTrack> muteRows;    // strips and sends whose mute lane is shown
    std::vector<FaderTrack> hidden;      // strips hidden from the timeline
    std::vector<FaderTrack> hiddenRead;  // hidden strips that had R on when they were hidden
    std::vector<FaderTrack> rows;        // strips with a row even without automation
    bool latch = false;                  // recording mode: Latch, else Touch
    std::optional<int> fps;              // 24, 25 or 30: the rate the automation was made at

    // Whether the strip's automation plays: everything not in `noRead` does.
    bool reads(const FaderTrack& track) const;
    // Whether the strip is in `write`; `writeNew` plays no part here.
    bool writes(const FaderTrack& track) const;
    // Whether the strip's automation is played to the console: it reads, does not write, and a
    // pan or send also needs its lane shown. Playing, chasing and scene fades share this rule.
    bool plays(const FaderTrack& track) const;
    bool touch() const noexcept { return !latch; }

    // A copy without view state, for telling whether a show has changed.
    FaderSetup withoutView() const;
    // Whether the setup is the empty one, whatever its `fps`.
    bool isEmpty() const;

    // A loaded setup made safe to use: strips that cannot be automated or do not belong in a list
    // dropped, lists of strips without repeats and in strip order, insane markers dropped and
    // their ids and colours repaired, areas on such strips or ending before they start dropped.
    FaderSetup cleaned() const;

    friend bool operator==(const FaderSetup&, const FaderSetup&) = default;
};

// Stored form: an object with twelve keys always and "fps" when present. Read tolerantly key by
// key: a missing or null key keeps its default, an "fps" other than 24, 25 or 30 reads as absent,
// but a key of the wrong type or an element that fails to decode refuses the whole setup.
void to_json(nlohmann::json& json, const FaderSetup& setup);
void from_json(const nlohmann::json& json, FaderSetup& setup);

}  // namespace tickwell
