#include "views/common/TextEdits.hpp"

#include <QLineEdit>

namespace tickwell {

TextEdits::TextEdits(QLineEdit& field) : QObject(&field), shown_(field.text()) {
    // QLineEdit emits textEdited() before textChanged(), so `shown_` still holds the text before
    // the edit here.
    connect(&field, &QLineEdit::textEdited, this, [this](const QString& now) {
        QMetaObject::invokeMethod(this, [this, old = shown_, now] { Q_EMIT edited(old, now); }, Qt::QueuedConnection);
    });
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

}  // namespace tickwell
