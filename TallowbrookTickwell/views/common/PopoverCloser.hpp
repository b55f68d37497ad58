#pragma once

#include <QObject>

class QWidget;

namespace tickwell {

// Closes a popover that is a window of its own as a Qt popup would close: on a press outside it
// and outside the popups it opened (a picker's list), on Escape, and when the program loses the
// focus. Unlike a Qt popup it stays while a dialog is open, so that a question it asks is
// answered with the popover still there. Watches the program's events only while the popover is
// shown. Main thread.
class PopoverCloser : public QObject {
public:
    // A child of `popover`: it lives as long as the popover.
    explicit PopoverCloser(QWidget& popover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holds(const QObject* watched) const;
    void watchProgram(bool watch);

    QWidget& popover_;
};

}  // namespace tickwell
