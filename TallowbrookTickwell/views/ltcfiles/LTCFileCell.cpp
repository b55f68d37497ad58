#include "views/ltcfiles/LTCFileCell.hpp"

#include <QKeyEvent>

#include "time/Timecode.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/SelectAllHelper.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"

namespace tickwell {

LTCFileCell::LTCFileCell(LTCFileMaker& maker, UUID row, LTCFileMaker::Column column, QWidget* parent)
    : QLineEdit(parent), m_(maker), row_(row), column_(column) {
    using Column = LTCFileMaker::Column;
    setFont(column == Column::name ? Fonts::text(13) : Fonts::mono(13));
    setTextMargins(7, 4, 7, 4);
    refresh();
    connect(new TextEdits(*this), &TextEdits::edited, this, [this](const QString& old, const QString& now, std::optional<int> replacedFrom) {
        if (column_ == LTCFileMaker::Column::start) timecodeTyping(old, now, replacedFrom, std::nullopt, *this);
        // Already handed over when the focus left the cell meanwhile.
        if (text() != handed_) hand(text());
        // A block of lines goes to the column paste, not into this cell.
        refresh();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { clearFocus(); });
}

void LTCFileCell::setInvalid(bool invalid) {
    if (invalid == invalid_) return;
    invalid_ = invalid;
    AppStyle::markBad(*this, invalid);
}

void LTCFileCell::refresh() {
    // Keys typed since the last edit reached the maker are not in its value yet: rewriting the
    // cell now would eat them. Their edit hands them over on the next turn.
    if (hasFocus() && text() != handed_) return;
    const QString value = QString::fromStdString(m_.field(row_, column_));
    handed_ = value;
    if (value != text()) setText(value);
}

void LTCFileCell::hand(const QString& value) {
    handed_ = value;
    m_.setField(row_, column_, value.toStdString());
}

bool LTCFileCell::event(QEvent* event) {
    // Tab must reach the cell before the window's focus chain takes it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool down = key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
            Q_EMIT moveFocus(down ? 1 : -1, true);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LTCFileCell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        Q_EMIT moveFocus(event->key() == Qt::Key_Down ? 1 : -1, false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LTCFileCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    SelectAllHelper::shared().focusGained(*event);
}

void LTCFileCell::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The last keys' edit may still be on its way: the cell's text goes to the maker now, before
    // the cell, no longer focused, follows the maker again. A start left with blanks in its mask
    // gets them as zeros.
    QString value = text();
    if (column_ == LTCFileMaker::Column::start) value = QString::fromStdString(Timecode::filled(value.toStdString()));
    if (value != handed_) hand(value);
    refresh();
}

}  // namespace tickwell
