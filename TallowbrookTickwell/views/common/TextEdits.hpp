#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;

namespace tickwell {

// Reports each edit that the user makes in a line edit, with the text before and after it and
// where the selection that the edit replaced began in the text before (UTF-16 position; none when
// nothing was selected). A text set by the program is not reported, but it is the "before" of the
// next edit.
//
// Each edit is reported on the next turn of the event loop, after the field has finished it and
// told everyone of it: a receiver that rewrites the text then cannot be followed by a stale
// textChanged() of the typed text.
class TextEdits : public QObject {
    Q_OBJECT

public:
    // Lives as long as `field` (its parent).
    explicit TextEdits(QLineEdit& field);

Q_SIGNALS:
    void edited(const QString& old, const QString& now, std::optional<int> replacedFrom);

private:
    QString shown_;
    std::optional<int> selected_;  // where the field's selection begins
};

}  // namespace tickwell
