/*
 * Turns a key press and a few facts about the view into one command value, without changing any
 * state. The rows of keyAction are tried from top to bottom and the first that holds wins, so
 * their order is part of the table. Letters are settled in two steps: keyAction only recognises
 * one, and letterCommand decides from its own conditions what it asks for.
 */
#include "views/timeline/keys/TimelineKeyTable.hpp"

#include <array>

namespace tickwell::TimelineKeyTable {

namespace {

constexpr std::string_view backspace = "\x08";
constexpr std::string_view deleteKey = "\x7f";
constexpr std::string_view escape = "\x1b";

bool isHorizontal(KeyPress::Key key) { return key == KeyPress::Key::left || key == KeyPress::Key::right; }
bool isVertical(KeyPress::Key key) { return key == KeyPress::Key::up || key == KeyPress::Key::down; }

}  // namespace

std::string lowerCased(std::string_view characters) {
    std::string lower(characters);
    for (char& c : lower) {
        // Works on plain ASCII bytes, so the locale plays no part and the bytes of a multi-byte
        // UTF-8 character stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

KeyAction keyAction(const KeyPress& press, const KeyConditions& conditions) {
    if (isHorizontal(press.key) && !press.command && conditions.pointsSelected) {
        return MovePointCursor{.forward = press.key == KeyPress::Key::right, .extend = press.shift};
    }
    if (isVertical(press.key) && press.command && conditions.pointsSelected) {
        return Nudge{.up = press.key == KeyPress::Key::up};
    }
    if (isVertical(press.key) && !press.command && conditions.lanesSelectedOrCursor) {
        return MoveLaneCursor{.up = press.key == KeyPress::Key::up, .extend = press.shift};
    }
    // A Ctrl press that reaches this block ends here, so Ctrl with "h" never zooms. The characters
    // are compared before lower-casing: a capital "Z" matches nothing and is ignored.
    if (press.command) {
        if (press.characters == "z") return Undo{};
        if (press.characters == "c" && conditions.pointsSelected) return Copy{};
        if (press.characters == "v" && conditions.clipboard) return Paste{};
        return Ignore{};
    }
    const std::string lower = lowerCased(press.characters);
    if (isCommandLetter(lower)) return Letter{lower};
    if (lower == deleteKey || lower == backspace) {
        // Selected area spans go before points. DeletePoints is the answer even when no point is
        // selected.
        if (conditions.areaSpansSelected) return CutAreaSpans{};
        return DeletePoints{};
    }
    if (lower == escape) return ClearSelections{};
    return Ignore{};
}

std::optional<LetterCommand> letterCommand(std::string_view lower, const LetterConditions& conditions) {
    if (lower == "g") return LetterCommand::zoomOut;
    if (lower == "h") return LetterCommand::zoomIn;
    if (lower == "m") return LetterCommand::addMarker;
    if (lower == "f") return LetterCommand::toggleFollow;
    if (lower == "p") return LetterCommand::togglePause;
    if (lower == "a") {
        if (conditions.drawOrAreaTool || !conditions.mouseInLanes) return std::nullopt;
        return LetterCommand::addPoint;
    }
    if (lower == "r" || lower == "w") {
        if (!conditions.readWriteTargets) return std::nullopt;
        return lower == "r" ? LetterCommand::toggleRead : LetterCommand::toggleWrite;
    }
    return std::nullopt;
}

bool isCommandLetter(std::string_view lower) {
    // Must hold the same letters as letterCommand: keyAction ignores a letter missing here before
    // its command is ever looked up.
    static constexpr std::array<std::string_view, 8> letters{"g", "h", "m", "f", "r", "w", "p", "a"};
    for (std::string_view letter : letters) {
        if (lower == letter) return true;
    }
    return false;
}

}  // namespace tickwell::TimelineKeyTable
