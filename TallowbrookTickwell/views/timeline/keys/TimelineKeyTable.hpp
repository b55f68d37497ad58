#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Which command a key press on the fader timeline asks for: a pure table, tested without widgets.
// The view turns a Qt key event into a `KeyPress`, asks `keyAction` and carries the answer out.
// Ctrl stands where a Mac has Command; Alt where it has Option (a letter typed with Alt or the
// Super key is no letter here, as Option gives another character on a Mac).
namespace tickwell::TimelineKeyTable {

struct KeyPress {
    enum class Key { other, left, right, up, down };
    Key key = Key::other;
    // What the key types: a letter (capital with Shift), U+0008 Backspace, U+007F Delete, U+001B
    // Escape; empty when it types nothing or Alt or Super is held.
    std::string characters;
    bool command = false;  // Ctrl
    bool shift = false;
};

// What the table reads of the view when it decides.
struct KeyConditions {
    bool pointsSelected = false;         // selectedDots not empty
    bool lanesSelectedOrCursor = false;  // selectedLanes not empty or laneCursor set
    bool clipboard = false;              // clip set
    bool areaSpansSelected = false;      // selectedFree not empty
};

struct MovePointCursor {
    bool forward = false;
    bool extend = false;
    friend bool operator==(const MovePointCursor&, const MovePointCursor&) = default;
};
struct Nudge {
    bool up = false;
    friend bool operator==(const Nudge&, const Nudge&) = default;
};
struct MoveLaneCursor {
    bool up = false;
    bool extend = false;
    friend bool operator==(const MoveLaneCursor&, const MoveLaneCursor&) = default;
};
struct Undo {
    friend bool operator==(const Undo&, const Undo&) = default;
};
struct Copy {
    friend bool operator==(const Copy&, const Copy&) = default;
};
struct Paste {
    friend bool operator==(const Paste&, const Paste&) = default;
};
// The letter commands are tried; the key is handled only when the letter did something.
struct Letter {
    std::string letter;  // lower case
    friend bool operator==(const Letter&, const Letter&) = default;
};
struct CutAreaSpans {
    friend bool operator==(const CutAreaSpans&, const CutAreaSpans&) = default;
};
struct DeletePoints {
    friend bool operator==(const DeletePoints&, const DeletePoints&) = default;
};
struct ClearSelections {
    friend bool operator==(const ClearSelections&, const ClearSelections&) = default;
};
// The key goes on to the rest of the program (menu shortcuts among them).
struct Ignore {
    friend bool operator==(const Ignore&, const Ignore&) = default;
};

using KeyAction = std::variant<MovePointCursor, Nudge, MoveLaneCursor, Undo, Copy, Paste, Letter, CutAreaSpans,
                               DeletePoints, ClearSelections, Ignore>;

// The first row of the key table whose key and condition hold. The cursor moves (left, right,
// up, down without Ctrl) answer with their operation's own result; every other action but
// `Letter` and `Ignore` is handled.
KeyAction keyAction(const KeyPress& press, const KeyConditions& conditions);

// The letter commands, with what each needs of the view.
enum class LetterCommand { zoomOut, zoomIn, addMarker, toggleFollow, togglePause, addPoint, toggleRead, toggleWrite };
struct LetterConditions {
    bool drawOrAreaTool = false;    // drawMode or freeMode on
    bool mouseInLanes = false;      // the mouse is over the lanes and they have a layout
    bool readWriteTargets = false;  // "r" and "w" have strips to switch
};
// None when the letter is no command or its condition fails (the key is then not handled).
std::optional<LetterCommand> letterCommand(std::string_view lowerCased, const LetterConditions& conditions);

// The letters that the timeline takes as commands, also while another widget has the focus.
bool isCommandLetter(std::string_view lowerCased);

// The characters lower-cased (ASCII letters only: the command letters are ASCII).
std::string lowerCased(std::string_view characters);

}  // namespace tickwell::TimelineKeyTable
