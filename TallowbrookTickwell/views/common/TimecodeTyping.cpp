#include "views/common/TimecodeTyping.hpp"

#include <QApplication>
#include <QLineEdit>

#include "support/Graphemes.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

namespace {

// Time-code carets count user-perceived characters; a line edit's cursor counts UTF-16 units.
int charactersBefore(const QString& text, int position) {
    return static_cast<int>(Graphemes::count(text.left(position).toStdString()));
}

int positionOfCharacter(const QString& text, int characters) {
    int position = 0;
    for (const std::string& character : Graphemes::split(text.toStdString())) {
        if (characters-- <= 0) break;
        position += static_cast<int>(QString::fromStdString(character).size());
    }
    return position;
}

}  // namespace

void timecodeTyping(const QString& old, const QString& now, std::optional<int> replacedFrom,
                    const std::optional<QString>& fallback, QLineEdit& text) {
    if (QApplication::focusWidget() != &text) return;
    if (text.text() != now) return;

    const int caret = charactersBefore(now, text.hasSelectedText() ? text.selectionStart() : text.cursorPosition());
    if (replacedFrom) replacedFrom = charactersBefore(old, *replacedFrom);
    const Timecode::Edit edit = Timecode::edit(old.toStdString(), now.toStdString(), caret, replacedFrom);
    QString rewritten = QString::fromStdString(edit.text);
    std::optional<int> newCaret = edit.caret;
    if (rewritten.isEmpty() && fallback && !old.isEmpty()) {
        rewritten = *fallback;
        newCaret = static_cast<int>(Graphemes::count(fallback->toStdString()));
    }
    if (rewritten == now) return;

    text.setText(rewritten);
    if (!newCaret) return;
    // After the rewrite has reached the field, unless it was changed again meanwhile.
    const int position = positionOfCharacter(rewritten, *newCaret);
    QMetaObject::invokeMethod(
        &text,
        [&text, rewritten, position] {
            if (text.text() == rewritten) text.setCursorPosition(position);
        },
        Qt::QueuedConnection);
}

}  // namespace tickwell
