/*
 * Translates Qt key events for the timeline's key table and decides whether a key may be taken
 * away from the focused widget. `press` fills the table's record from the key code, the text and
 * the modifiers. `monitorMayTake` looks at the modifiers and at the application's current focus
 * and dialogs, so its answer holds only for the moment of the call.
 */
#include "views/timeline/keys/KeyEvents.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tickwell::KeyEvents {

namespace {

TimelineKeyTable::KeyPress::Key arrow(int key) {
    using Key = TimelineKeyTable::KeyPress::Key;
    switch (key) {
    case Qt::Key_Left: return Key::left;
    case Qt::Key_Right: return Key::right;
    case Qt::Key_Up: return Key::up;
    case Qt::Key_Down: return Key::down;
    // Letters and the remaining keys land here too; the typed characters tell them apart.
    default: return Key::other;
    }
}

std::string typed(const QKeyEvent& event, bool shift) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Key C is two places after A, so it gives "c", or "C" with Shift; Caps Lock plays no
        // part.
        return std::string(1, static_cast<char>((shift ? 'A' : 'a') + (key - Qt::Key_A)));
    }
    switch (key) {
    // These three get fixed characters, independent of the text the event carries.
    case Qt::Key_Backspace: return "\x08";
    case Qt::Key_Delete: return "\x7f";
    case Qt::Key_Escape: return "\x1b";
    default: return event.text().toStdString();
    }
}

bool isTextField(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    // Only an editable combo box takes typing; a plain one does not hold the keys back.
    return combo && combo->isEditable();
}

}  // namespace

TimelineKeyTable::KeyPress press(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // This empties only the characters: the arrow, command and Shift are still reported, so
    // Alt+Left remains a left arrow.
    const bool otherCharacters = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier);
    return {
        .key = arrow(event.key()),
        .characters = otherCharacters ? std::string() : typed(event, shift),
        .command = modifiers.testFlag(Qt::ControlModifier),
        .shift = shift,
    };
}

bool monitorMayTake(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (isTextField(QApplication::focusWidget())) return false;
    return QApplication::activeModalWidget() == nullptr;
}

}  // namespace tickwell::KeyEvents
