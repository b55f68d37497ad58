/*
 * Checks how Qt key events turn into the timeline's key presses, and when the key monitor may take
 * a key for itself. The conversion is a table of pure input and output. The monitor's answer
 * depends on keyboard focus and open dialogs as well as on the event, so that test opens a real
 * window and moves the focus between calls.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ViewTesting.hpp"
#include "views/timeline/keys/KeyEvents.hpp"

namespace tickwell {
namespace {

using Key = TimelineKeyTable::KeyPress::Key;

QKeyEvent keyEvent(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// Key events want the application's keyboard device; without an application Qt makes one it
// never frees.
struct KeyEventReading : testkit::ViewTest {};

TEST_F(KeyEventReading, LettersComeFromTheKeyCodeAndAltTypesNone) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        Key expectedKey;
        std::string characters;
        bool command;
        bool shift;
    };
    // Ctrl+Z arrives with the text "\x1a" yet must read as "z", or "Z" with Shift, so the letter
    // cannot come from the event's text. Alt and Meta give no characters even though the text says
    // "g". Backspace, Delete and Escape have no text but yield their control characters, while
    // arrows set only the key and ignore the keypad flag.
    const Case cases[] = {
        {Qt::Key_G, Qt::NoModifier, "g", Key::other, "g", false, false},
        {Qt::Key_G, Qt::ShiftModifier, "G", Key::other, "G", false, true},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", Key::other, "z", true, false},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", Key::other, "Z", true, true},
        {Qt::Key_G, Qt::AltModifier, "g", Key::other, "", false, false},
        {Qt::Key_G, Qt::MetaModifier, "g", Key::other, "", false, false},
        {Qt::Key_Backspace, Qt::NoModifier, "", Key::other, "\x08", false, false},
        {Qt::Key_Delete, Qt::NoModifier, "", Key::other, "\x7f", false, false},
        {Qt::Key_Escape, Qt::NoModifier, "", Key::other, "\x1b", false, false},
        {Qt::Key_Left, Qt::ControlModifier, "", Key::left, "", true, false},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::KeypadModifier, "", Key::down, "", false, true},
        {Qt::Key_1, Qt::NoModifier, "1", Key::other, "1", false, false},
    };
    for (const Case& c : cases) {
        const QKeyEvent event = keyEvent(c.key, c.modifiers, c.text);
        const TimelineKeyTable::KeyPress press = KeyEvents::press(event);
        EXPECT_EQ(press.key, c.expectedKey) << c.key;
        EXPECT_EQ(press.characters, c.characters) << c.key;
        EXPECT_EQ(press.command, c.command) << c.key;
        EXPECT_EQ(press.shift, c.shift) << c.key;
    }
}

struct KeyEventsInAWindow : testkit::ViewTest {};

TEST_F(KeyEventsInAWindow, TheMonitorLeavesTypingModifiersAndDialogsAlone) {
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    auto* button = new QPushButton("x", content);
    testkit::Host host(content);
    // Nothing below means much unless the window opens, because the focus changes depend on it.
    ASSERT_TRUE(host.open({300, 100}));
    button->setFocus();
    EXPECT_TRUE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::NoModifier, "g")));
    EXPECT_TRUE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::ShiftModifier, "G")));
    // Shift alone still counts as a plain key; Alt, Control or Meta each make the monitor stand
    // back.
    EXPECT_FALSE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::AltModifier, "g")));
    EXPECT_FALSE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::ControlModifier, "g")));
    EXPECT_FALSE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::MetaModifier, "g")));
    // The same bare G that was accepted a moment ago is refused once a text field has the focus.
    field->setFocus();
    EXPECT_FALSE(KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::NoModifier, "g")));

    // Focus returns to the button so that the dialog is the only remaining reason to refuse.
    button->setFocus();
    QDialog dialog(&host);
    // Starts as true so that the test fails if the timer callback never runs.
    bool underDialog = true;
    // exec() blocks in its own event loop, so the question has to be asked from a timer that fires
    // inside it; reject() then ends the loop and lets the test go on.
    QTimer::singleShot(0, &dialog, [&] {
        underDialog = KeyEvents::monitorMayTake(keyEvent(Qt::Key_G, Qt::NoModifier, "g"));
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(underDialog);
}

}  // namespace
}  // namespace tickwell
