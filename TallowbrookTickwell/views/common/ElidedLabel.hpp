#pragma once

#include <QString>
#include <QWidget>

namespace tickwell {

// One line of text that gives up its middle ("Spring t…2024"), or another part by its elide mode,
// when it gets less room than it asks for; it is the first thing in a row to shrink, down to
// nothing.
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Idempotent: nothing is laid out again when the text is the same.
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::TextElideMode elideMode_ = Qt::ElideMiddle;
};

}  // namespace tickwell
