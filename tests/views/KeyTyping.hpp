#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "QtEvents.hpp"
#include "time/Timecode.hpp"

namespace tickwell::testkit {

// How fast a person types, as the program sees it: every key read in one turn of the event loop
// (a busy program reads the keys that came meanwhile at once), one turn between keys, or a pause
// between keys while the event loop runs.
struct Pace {
    const char* name;
    std::optional<std::chrono::milliseconds> pause;  // none: no turn of the event loop between keys
};

inline const Pace paces[] = {
    {"all keys at once", std::nullopt},
    {"one turn a key", std::chrono::milliseconds(0)},
    {"10 ms a key", std::chrono::milliseconds(10)},
    {"20 ms a key", std::chrono::milliseconds(20)},
    {"30 ms a key", std::chrono::milliseconds(30)},
};

// One key to the widget that has the keyboard focus, as the window system delivers it.
inline void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(focused, key, modifiers);
}

// Lets the program run as `pace` says after a key.
inline void afterKey(const Pace& pace) {
    if (!pace.pause) return;
    if (pace.pause->count() > 0) {
        QTest::qWait(static_cast<int>(pace.pause->count()));
    } else {
        drainEvents();
    }
}

// Clicks into `field`, presses `first` (to select or clear its text) and types `keys`, at `pace`,
// and ends with Return, each key going to the focused widget; then lets every event run out.
inline void typeAndReturn(QLineEdit& field, std::span<const QKeyCombination> first, const QString& keys, const Pace& pace) {
    QTest::mouseClick(&field, Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), &field) << "the click did not focus the field";
    for (const QKeyCombination key : first) {
        keyToFocus(key.key(), key.keyboardModifiers());
        afterKey(pace);
    }
    for (QChar key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, &field) << "the field lost the focus while typed into";
        QTest::keyClicks(focused, QString(key));
        afterKey(pace);
    }
    keyToFocus(Qt::Key_Return);
    drainEvents();
}

// Clicks into `field`, selects all with Ctrl+A, types `keys` over the selection at `pace` and
// ends with Return.
inline void retypeAndReturn(QLineEdit& field, const QString& keys, const Pace& pace) {
    const QKeyCombination selectAll[] = {Qt::ControlModifier | Qt::Key_A};
    typeAndReturn(field, selectAll, keys, pace);
}

// The two ways a person empties a time field of 11 characters before typing a new time.
struct Clearing {
    const char* name;
    std::vector<QKeyCombination> keys;
};

inline const std::vector<Clearing>& clearings() {
    static const std::vector<Clearing> list{
        {"End, then Backspace to the empty mask",
         [] {
             std::vector<QKeyCombination> keys{QKeyCombination(Qt::Key_End)};
             keys.insert(keys.end(), 11, QKeyCombination(Qt::Key_Backspace));
             return keys;
         }()},
        {"Ctrl+A, then Backspace", {Qt::ControlModifier | Qt::Key_A, QKeyCombination(Qt::Key_Backspace)}},
    };
    return list;
}

// Keys typed into a cleared time field, and the time they stand for.
struct ClearedTyping {
    const char* keys;
    Timecode time;
};

inline const ClearedTyping clearedTypings[] = {{"01002600", {1, 0, 26, 0}}, {"00:00:15:00", {0, 0, 15, 0}}};

// Clears a time field in each way, types each of `clearedTypings` into it at each pace and ends
// with Return; the time read back with `stored()` must be the typed one. `field()` shows the
// stored time 01:00:25:00 again before each run and returns the field.
template <class Field, class Stored>
void typeIntoClearedField(Field field, Stored stored) {
    for (const Clearing& clearing : clearings()) {
        for (const ClearedTyping& typing : clearedTypings) {
            for (const Pace& pace : paces) {
                SCOPED_TRACE(std::string(clearing.name) + ", " + typing.keys + ", " + pace.name);
                QLineEdit& typed = field();
                ASSERT_EQ(typed.text(), QStringLiteral("01:00:25:00"));
                typeAndReturn(typed, clearing.keys, QString::fromLatin1(typing.keys), pace);
                EXPECT_EQ(stored(), std::optional(typing.time));
                EXPECT_EQ(Timecode::parse(typed.text().toStdString()), std::optional(typing.time)) << typed.text().toStdString();
            }
        }
    }
}

}  // namespace tickwell::testkit
