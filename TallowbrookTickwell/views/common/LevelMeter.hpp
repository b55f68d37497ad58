#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

namespace tickwell {

// A level bar with its scale: the level filled from the left in `color` (−60 to 0 dBFS, linear
// in dB), the recommended range −30 … −6 dBFS outlined in green, the target −18 dBFS as a
// light line, and a label under the bar for each mark. Repaints only when level or colour
// changed. Main thread.
class LevelMeter : public QWidget {
    Q_OBJECT

public:
    LevelMeter(int barHeight, std::vector<double> marks, QWidget* parent = nullptr);

    void setLevel(double db, const QColor& color);
    double level() const { return db_; }
    QColor color() const { return color_; }

    // The bar's rectangle in the widget.
    QRectF barRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int barHeight_;
    std::vector<double> marks_;
    double db_ = -120;
    QColor color_;
};

}  // namespace tickwell
