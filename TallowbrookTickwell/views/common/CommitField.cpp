#include "views/common/CommitField.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "app/controller/Prompts.hpp"
#include "app/controller/RowCommits.hpp"
#include "time/Timecode.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/SelectAllHelper.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"

namespace tickwell {

namespace {

// Focus that only leaves with the window or for a popup comes back to the same edit.
bool isFocusLoss(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace

CommitField::CommitField(RowCommits& commits, Prompts& prompts, std::string key, Read value, Commit commit, Options options, QWidget* parent)
    : QLineEdit(parent),
      commits_(commits),
      prompts_(prompts),
      key_(std::move(key)),
      value_(std::move(value)),
      commit_(std::move(commit)),
      timecode_(options.timecode),
      focusOnAppear_(options.focusOnAppear) {
    setFont(options.mono ? Fonts::mono(13) : Fonts::text(13));
    setPlaceholderText(options.placeholder);
    setAlignment(options.align);
    setText(value_());
    shown_ = text();
    if (timecode_) {
        connect(new TextEdits(*this), &TextEdits::edited, this,
                [this](const QString& old, const QString& now, std::optional<int> replacedFrom) {
                    timecodeTyping(old, now, replacedFrom, std::nullopt, *this);
                });
    }
}

CommitField::~CommitField() { commits_.remove(key_); }

bool CommitField::commitText() {
    if (text() == value_()) return true;
    if (!commit_(text())) {
        setBad(true);
        prompts_.beep();
        setText(value_());
        shown_ = text();
        return false;
    }
    setBad(false);
    if (!hasFocus()) {
        setText(value_());
    } else if (timecode_) {
        const std::optional<Timecode> tc = Timecode::parse(text().toStdString());
        if (tc) {
            const QString normal = QString::fromStdString(tc->text(false));
            if (normal != text()) setText(normal);
        }
    }
    // What was accepted is the model's now: a later change of the model replaces it.
    shown_ = text();
    return true;
}

void CommitField::refresh() {
    // A focused field whose text the user has not changed still follows the model: left stale,
    // it would hand the old value back as an edit when it loses the focus.
    if (hasFocus() && text() != shown_) return;
    if (const QString value = value_(); value != text()) setText(value);
    shown_ = text();
}

void CommitField::rekey(std::string key) {
    if (isVisible()) commits_.remove(key_);
    key_ = std::move(key);
    if (isVisible()) registerCommit();
    setBad(false);
    setText(value_());
    shown_ = text();
}

void CommitField::registerCommit() {
    commits_.set(key_, [field = QPointer<CommitField>(this)] {
        if (field) field->commitText();
    });
}

void CommitField::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->setAccepted(!commitText());
}

void CommitField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    SelectAllHelper::shared().focusGained(*event);
}

void CommitField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (isFocusLoss(*event)) commitText();
}

void CommitField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    registerCommit();
    if (focusOnAppear_) {
        focusOnAppear_ = false;
        // Selected here: while the window is not yet active, the focus only arrives with it.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
}

void CommitField::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    commits_.remove(key_);
}

void CommitField::setBad(bool bad) {
    bad_ = bad;
    AppStyle::markBad(*this, bad);
}

}  // namespace tickwell
