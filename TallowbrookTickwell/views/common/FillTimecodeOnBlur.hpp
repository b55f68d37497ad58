#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace tickwell {

// When a time-code field loses the keyboard focus, completes its text to the full time code it
// stands for ("12:" becomes "00:00:00:12", a half-blank mask is filled with zeros) and then runs
// the owner's `onBlur`, whether or not the text changed. Text that stands for no time code stays
// as it is. A focus that only leaves for a moment with the field still focused in its window
// (another window became active, a popup opened) is not a loss. Main thread.
class FillTimecodeOnBlur : public QObject {
    Q_OBJECT

public:
    // Lives as long as `text` (its parent); `onBlur` may be empty.
    FillTimecodeOnBlur(QLineEdit& text, std::function<void()> onBlur);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusLost();

    QLineEdit& text_;
    std::function<void()> onBlur_;
    bool focused_;
};

}  // namespace tickwell
