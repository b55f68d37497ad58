#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/keys/TimelineKeyTable.hpp"
#include "views/timeline/menus/LaneEdits.hpp"

class QKeyEvent;

namespace tickwell {

class TimelineModel;
struct TimelineContext;

// The fader timeline's keyboard: the key table carried out on the view while it has the focus,
// and the letter commands that the key monitor also hands it while it has none. Holds nothing
// between presses. Main thread.
class TimelineKeys {
public:
    explicit TimelineKeys(TimelineContext& context);

    // A key-down while the timeline has the focus; true when handled (the key then goes no
    // further). The repeats of a held key go on unhandled.
    bool handleKeyPress(const QKeyEvent& event);
    bool handle(const TimelineKeyTable::KeyPress& press);
    // A letter, lower-cased; true when it did something.
    bool handleLetter(std::string_view letter);

    // The strips "r" and "w" switch: the selected lanes in lane order, else the strips of the
    // selected points in strip order.
    std::vector<FaderTrack> readWriteTargets() const;

    // Zoom factors of "g" and "h".
    static constexpr double zoomOutFactor = 1.5;
    static constexpr double zoomInFactor = 2.0 / 3.0;

private:
    TimelineModel& model() const;
    // Each answers whether the key did something, without telling the model.
    bool run(const TimelineKeyTable::KeyPress& press);
    bool runLetter(std::string_view letter);
    TimelineKeyTable::KeyConditions conditions() const;
    void clearSelections();

    TimelineContext& context_;
    LaneEdits edits_;
};

}  // namespace tickwell
