#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace tickwell {

// Turns one edit of a time-code field into what `Timecode::edit` makes of it: digits grouped in
// pairs with ":", or a "hh:mm:ss:ff" mask typed over pair by pair, and places the caret where it
// says. `old` and `now` are the field's text before and after the edit and `replacedFrom` where
// the selection it replaced began in `old` (as `TextEdits` reports them). Only an edit that the user typed into `text` while it has the keyboard is rewritten:
// when another widget has the focus or the field already shows something else, the text stays as
// it is. Emptying a field that had text shows `fallback` instead, when one is given, selected so
// that what is typed next replaces it.
// Main thread.
void timecodeTyping(const QString& old, const QString& now, std::optional<int> replacedFrom,
                    const std::optional<QString>& fallback, QLineEdit& text);

}  // namespace tickwell
