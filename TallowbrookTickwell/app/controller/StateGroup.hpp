#pragma once

#include <QFlags>

namespace tickwell {

// The groups of the Controller's observable state, one per state struct: a set marks its group,
// and `changed` reports every group set in one turn of the event loop. Its own header, so that
// the areas and their views name the groups without the whole Controller.
enum class StateGroup : unsigned {
    input = 1u << 0,              // InputState
    engine = 1u << 1,             // EngineStatus (poll)
    sceneTable = 1u << 2,         // SceneTableState
    sceneRecall = 1u << 3,        // SceneRecallState
    sceneRecallStatus = 1u << 4,  // SceneRecallStatus (poll)
    preferences = 1u << 5,        // PreferenceState
    show = 1u << 6,               // ShowState
    outputs = 1u << 7,            // OutputState
    outputStatus = 1u << 8,       // OutputStatus (poll)
    console = 1u << 9,            // ConsoleState
    automation = 1u << 10,        // AutomationState
    levels = 1u << 11,            // LevelsState
    timeline = 1u << 12,          // TimelineState
    consoleValues = 1u << 13,     // ConsoleValuesState
    faderEngine = 1u << 14,       // FaderEngineState
};
Q_DECLARE_FLAGS(StateGroups, StateGroup)

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::StateGroups)
