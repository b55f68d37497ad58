#pragma once

#include <QHBoxLayout>
#include <QLineEdit>

#include "ViewTesting.hpp"

namespace tickwell::testkit {

// A window with a time-code field and a second field to take the focus, typed into one key at a
// time: every key is followed by a turn of the event loop, as between a person's keystrokes.
struct TimecodeFieldTest : ViewTest {
    QWidget* box = new QWidget;
    QLineEdit* field = new QLineEdit(box);
    QLineEdit* other = new QLineEdit(box);
    Host host{box};

    TimecodeFieldTest() {
        auto* layout = new QHBoxLayout(box);
        layout->addWidget(field);
        layout->addWidget(other);
    }

    void SetUp() override {
        ASSERT_TRUE(host.open({300, 40}));
        field->setFocus();
        drainEvents();
        ASSERT_TRUE(field->hasFocus());
    }

    // The field shows `text` (set by the program) with the caret at `caret`.
    void show(const QString& text, int caret) {
        field->setText(text);
        field->setCursorPosition(caret);
        drainEvents();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(field, key, modifiers);
        drainEvents();
    }

    void type(const QString& keys) {
        for (QChar key : keys) {
            QTest::keyClicks(field, QString(key));
            drainEvents();
        }
    }
};

}  // namespace tickwell::testkit
