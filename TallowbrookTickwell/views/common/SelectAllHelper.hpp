#pragma once

#include <QObject>
#include <QPointer>

class QCoreApplication;
class QFocusEvent;
class QLineEdit;

namespace tickwell {

// Selects the whole text of the focused text field when it gets the focus, so that typing
// replaces it. A field focused by a click is selected only once the mouse button is released:
// selected at the press, the release would place the caret and undo the selection. Main thread.
class SelectAllHelper : public QObject {
    Q_OBJECT

public:
    // The one helper of the process; it watches the application's mouse-button releases from its
    // first use on.
    static SelectAllHelper& shared();

    // Selects all of the focused line edit on the next turn of the event loop, or, when
    // `buttonDown` (the focus came with a press of the left button), after that button's
    // release.
    void selectAllSoon(bool buttonDown);

    // For a field's focus-in event: a focus that came from a click or a key selects all, soon;
    // one that only comes back with the window or after a popup changes nothing.
    void focusGained(const QFocusEvent& event);

    // A select-all waits for the left button's release.
    bool pending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectAllHelper() = default;
    static void selectAllLater();

    bool pending_ = false;
    // The application whose events are watched; a new one (in tests) is watched afresh.
    QPointer<QCoreApplication> watched_;
};

// Gives `field` the select-all of `SelectAllHelper` each time it gets the focus from a click or
// a key (not when its window comes back to the front).
void selectAllOnFocus(QLineEdit& field);

}  // namespace tickwell
