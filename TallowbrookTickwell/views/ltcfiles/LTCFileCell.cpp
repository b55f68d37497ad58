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
    connect(new TextEdits(*this), &TextEdits::edited, this, [this](const QString& old, const QString& now) {
        if (column_ == LTCFileMaker::Column::start) timecodeTyping(old, now, std::nullopt, *this);
        m_.setField(row_, column_, text().toStdString());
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
    const QString value = QString::fromStdString(m_.field(row_, column_));
    if (value != text()) setText(value);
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
    // A start left with blanks in its mask gets them as zeros.
    if (column_ != LTCFileMaker::Column::start) return;
    const std::string typed = m_.field(row_, column_);
    const std::string filled = Timecode::filled(typed);
    if (filled != typed) m_.setField(row_, column_, filled);
}

}  // namespace tickwell
