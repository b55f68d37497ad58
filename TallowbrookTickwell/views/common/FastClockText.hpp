#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace tickwell {

// Every large time-code clock of the window. Its size comes from the template "00:00:00:00" in
// the monospaced face at `size` points, never from the text, so a new time lays nothing out;
// the text is drawn centred, scaled down to fit when the widget is narrower (or lower) than the
// template, and never cut or elided. A text or colour equal to the shown one repaints nothing.
// Main thread.
class FastClockText : public QWidget {
    Q_OBJECT

public:
    // `minScale`: how far (0 to 1) the reserved space may shrink when less is offered.
    FastClockText(int size, qreal minScale, QWidget* parent = nullptr);

    // A new size lays the clock out again; the same size changes nothing.
    void setSize(int size);
    QString text() const { return text_; }
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The font size the text is drawn at in the current geometry: `size`, or less to fit.
    qreal fittedSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void measure(int size);

    QFont font_;
    QSizeF template_;  // the template's natural size at `size`
    qreal minScale_;
    QString text_;
    QColor color_;
};

}  // namespace tickwell
