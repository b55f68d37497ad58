#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace tickwell {

// A full-width warning bar of the window's warning stack: a warning sign in the bar's colour,
// the message (wrapping onto further lines when it does not fit), and the caller's controls at
// the right-hand end, on `Palette::panel` with a 1-point rule in the bar's colour along the
// bottom edge.
class WarnBar : public QWidget {
    Q_OBJECT

public:
    // `trailing` (may be null) becomes the bar's child.
    WarnBar(const QString& text, const QColor& color, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // The controls at the end; null when the bar has none.
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QLabel* sign_;
    QLabel* text_;
    QWidget* trailing_;
};

}  // namespace tickwell
