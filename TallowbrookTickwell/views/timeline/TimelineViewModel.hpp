#pragma once

#include <QFlags>
#include <QObject>

#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell {

class UserDefaults;

// What every piece of the fader timeline shares of the view alone: the view state, the stored
// display settings and the modifier keys. A piece that changes the state says what it touched
// (`touched`), and every piece hears of it (`changed`), so each repaints only when what it draws
// changed. Knows nothing of the show; `TimelineModel` adds that. Main thread.
class TimelineViewModel : public QObject {
    Q_OBJECT

public:
    // What a change of the view state touched: each flag names the state's group it guards, and
    // the settings drawn with it where the comment says.
    enum class Change : unsigned {
        window = 1u << 0,     // viewStart, span, width
        cursor = 1u << 1,     // editCursor, the point clipboard
        selection = 1u << 2,  // selected points, lanes and areas, cursors
        tools = 1u << 3,      // drawMode, freeMode, follow
        hover = 1u << 4,      // hover, readout, ghost
        drag = 1u << 5,       // the drag and what it paints
        lanes = 1u << 6,      // names-column width, lane heights
        markers = 1u << 7,    // renaming, marker drags
        waves = 1u << 8,      // waveform drags and start fields, row height
        popovers = 1u << 9,   // the timeline's popovers
    };
    Q_DECLARE_FLAGS(Changes, Change)
    static constexpr Changes everything = Changes::fromInt(0x3FF);

    explicit TimelineViewModel(UserDefaults& store);

    TimelineViewState& state() { return state_; }
    const TimelineViewState& state() const { return state_; }
    TimelineSettings& settings() { return settings_; }
    const TimelineSettings& settings() const { return settings_; }
    ModifierSource& modifiers() { return modifiers_; }

    // A piece changed the view state: the window is clamped into the day and every piece hears
    // of it.
    void touched(Changes what);

    // Derived at each use, never kept.
    // The names column's width as drawn (150...400).
    double namesWidth() const;
    double timeAtX(double x) const;
    double xAtTime(double t) const;

Q_SIGNALS:
    void changed(tickwell::TimelineViewModel::Changes what);

private:
    TimelineSettings settings_;
    TimelineViewState state_;
    ModifierSource modifiers_;
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::TimelineViewModel::Changes)
