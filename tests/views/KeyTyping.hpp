#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <optional>

#include "QtEvents.hpp"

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

// Clicks into `field`, selects all with Ctrl+A, types `keys` over the selection at `pace` and
// ends with Return, each key going to the focused widget; then lets every event run out.
inline void retypeAndReturn(QLineEdit& field, const QString& keys, const Pace& pace) {
    QTest::mouseClick(&field, Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), &field) << "the click did not focus the field";
    keyToFocus(Qt::Key_A, Qt::ControlModifier);
    if (pace.pause) drainEvents();
    for (QChar key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, &field) << "the field lost the focus while typed into";
        QTest::keyClicks(focused, QString(key));
        if (!pace.pause) continue;
        if (pace.pause->count() > 0) {
            QTest::qWait(static_cast<int>(pace.pause->count()));
        } else {
            drainEvents();
        }
    }
    keyToFocus(Qt::Key_Return);
    drainEvents();
}

}  // namespace tickwell::testkit
