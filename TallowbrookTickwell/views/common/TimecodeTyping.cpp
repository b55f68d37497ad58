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
    if (edit.text.empty() && fallback && !old.isEmpty()) {
        // Selected, so the field stays cleared: typing replaces the fallback as it replaces any
        // selection, instead of rolling digits through its frames.
        text.setText(*fallback);
        text.selectAll();
        return;
    }
    const QString rewritten = QString::fromStdString(edit.text);
    if (rewritten == now) return;

    text.setText(rewritten);
    // The caret goes with the rewrite, not on a later turn of the event loop: a key read in
    // between would land at the end of the text, where setText() leaves the caret.
    if (edit.caret) text.setCursorPosition(positionOfCharacter(rewritten, *edit.caret));
}

}  // namespace tickwell
