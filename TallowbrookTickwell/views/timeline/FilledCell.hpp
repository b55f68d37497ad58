#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;

namespace tickwell {

// A plain area of the timeline's frame on one colour, with optional 1-point `Palette::line`
// rules along its top and bottom edges.
class FilledCell : public QWidget {
public:
    FilledCell(QColor fill, bool ruleAbove, bool ruleBelow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    bool ruleAbove_;
    bool ruleBelow_;
};

// One painted symbol in a fixed square.
class SymbolView : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    SymbolView(int size, Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint paint_;
};

}  // namespace tickwell
