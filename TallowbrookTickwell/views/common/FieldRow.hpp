#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tickwell {

// A labelled row: the label in an 84-point column (long labels wrap, the column never widens),
// then the caller's content across the rest of the width, centred vertically.
class FieldRow : public QWidget {
    Q_OBJECT

public:
    // `content` becomes the row's child.
    FieldRow(const QString& label, QWidget* content, QWidget* parent = nullptr);

    QString label() const;
    void setLabel(const QString& label);

private:
    QLabel* label_;
};

}  // namespace tickwell
