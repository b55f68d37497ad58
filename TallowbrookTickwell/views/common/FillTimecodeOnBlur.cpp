/*
 * Watches one line edit through an event filter and, once its focus is really lost, rewrites the
 * text before calling the owner, who therefore reads the completed text. focused_ carries the
 * state between events.
 */
#include "views/common/FillTimecodeOnBlur.hpp"

#include <QFocusEvent>
#include <QLineEdit>

#include "time/Timecode.hpp"

namespace tickwell {

namespace {

bool keepsFocusInItsWindow(const QFocusEvent& event) {
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

}  // namespace

FillTimecodeOnBlur::FillTimecodeOnBlur(QLineEdit& text, std::function<void()> onBlur)
    : QObject(&text), text_(text), onBlur_(std::move(onBlur)), focused_(text.hasFocus()) {
    text.installEventFilter(this);
}

bool FillTimecodeOnBlur::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &text_) {
        if (event->type() == QEvent::FocusIn) {
            focused_ = true;
        } else if (event->type() == QEvent::FocusOut && focused_ && !keepsFocusInItsWindow(*static_cast<QFocusEvent*>(event))) {
            // Cleared before the callback runs, so a further focus-out does nothing until a
            // focus-in comes between.
            focused_ = false;
            focusLost();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FillTimecodeOnBlur::focusLost() {
    const std::string text = text_.text().toStdString();
    const std::optional<Timecode> tc = Timecode::parse(text);
    const QString filled = QString::fromStdString(tc ? tc->text(false) : Timecode::filled(text));
    // QLineEdit::setText moves the cursor and clears the undo history, so an already complete text
    // is left alone.
    if (filled != text_.text()) text_.setText(filled);
    if (onBlur_) onBlur_();
}

}  // namespace tickwell
