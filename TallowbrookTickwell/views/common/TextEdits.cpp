#include "views/common/TextEdits.hpp"

#include <QLineEdit>

namespace tickwell {

TextEdits::TextEdits(QLineEdit& field) : QObject(&field), shown_(field.text()) {
    // QLineEdit emits textEdited() before textChanged() and selectionChanged(), so `shown_` and
    // `selected_` still tell the text and selection before the edit here.
    connect(&field, &QLineEdit::textEdited, this, [this](const QString& now) {
        QMetaObject::invokeMethod(
            this, [this, old = shown_, now, replaced = selected_] { Q_EMIT edited(old, now, replaced); },
            Qt::QueuedConnection);
    });
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    connect(&field, &QLineEdit::selectionChanged, this, [this, &field] {
        selected_ = field.hasSelectedText() ? std::optional(field.selectionStart()) : std::nullopt;
    });
}

}  // namespace tickwell
