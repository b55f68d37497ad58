#pragma once

#include <QColor>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/controller/TimelineState.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/FaderTimeline.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// Everything one lane of the fader timeline draws, as one value: the lanes area builds a new one
// for every lane whenever the timeline changes, and the lane paints again only when the new value
// differs from the one it last painted (operator==). Times are show seconds, lengths points.
//
// The bulky lists are shared, read-only snapshots of the Controller's data: building a value
// copies pointers, never points or level bytes. The equality does not look into them; it relies
// on `rev`, the Controller's timeline revision, which moves with every change of those data.
// Main thread.
struct LanesCanvas {
    struct MutePaint {
        double from = 0;
        double to = 0;
        bool on = false;
        friend bool operator==(const MutePaint&, const MutePaint&) = default;
    };
    struct AreaPaint {
        std::vector<FaderTrack> tracks;
        double from = 0;
        double to = 0;
        bool free = false;  // add areas; false cuts them out
        bool mute = false;  // areas of the mute row
        friend bool operator==(const AreaPaint&, const AreaPaint&) = default;
    };
    struct SelectedArea {
        FaderTrack track;
        double from = 0;
        double to = 0;
        bool mute = false;
        friend bool operator==(const SelectedArea&, const SelectedArea&) = default;
    };
    struct MarkerLine {
        double t = 0;
        QColor col;
        friend bool operator==(const MarkerLine&, const MarkerLine&) = default;
    };
    using Sample = FaderTimeline::Corner;  // seconds and fader position
    template <class T>
    using Shared = std::shared_ptr<const T>;

    LaneBand lay;  // the lane itself, with `top` 0
    double viewStart = 0;
    double span = 30;
    double width = 0;
    int f = 25;
    std::int64_t rev = 0;
    Shared<std::vector<FaderPoint>> pts;  // the strip's points
    std::optional<double> cursorT;
    Shared<std::vector<TimelineState::PreviewPoint>> recLine;  // the strip's move being recorded
    Shared<std::vector<AudioWave>> laneWaves;                  // the waves placed on this lane
    Shared<std::vector<LevelTake>> inputs;
    double gain = 1;
    Shared<std::vector<LevelTake>> shapes;  // empty while level shapes are switched off
    std::vector<Sample> preview;            // the freehand line, on the lane drawn on only
    std::optional<FaderTrack> previewTrack;
    Shared<std::unordered_set<UUID>> dotsSel;  // every selected point of the timeline
    Shared<std::vector<MuteCue>> mutes;        // the strip's
    std::optional<MutePaint> paint;
    std::optional<FaderTrack> pt;
    Shared<FaderSetup> setup;
    std::optional<AreaPaint> fp;
    std::vector<SelectedArea> selFree;  // the strip's selected areas
    Shared<std::vector<double>> sceneTimes;
    Shared<std::vector<MarkerLine>> markerLines;
    bool selected = false;  // the lane is among the selected lanes
    std::optional<double> console;  // the console's value; only on lanes without points
    // The texts' language: the console label and its decimal mark follow it, so a language
    // switch must paint the lane again.
    bool estonian = false;

    // Fills the shared lists that were left empty, so that painting never meets a null.
    void fillEmpty();

    // Compares the revision, the view, the selections, the paints, the layout, the console value
    // and the language; never the shared lists, whose changes come with a new revision.
    friend bool operator==(const LanesCanvas& a, const LanesCanvas& b);

    // The digests the equality compares, each a few numbers per entry.
    static std::vector<double> layDigest(const LaneBand& lay);
    static std::vector<double> fpDigest(const std::optional<AreaPaint>& fp);
    static std::vector<double> paintDigest(const std::optional<MutePaint>& paint);
    static std::vector<std::vector<double>> selFreeDigest(const std::vector<SelectedArea>& selFree);

};

}  // namespace tickwell
