#pragma once

#include <QColor>
#include <QWidget>

namespace tickwell {

// A filled 9 × 9 point circle that says good, warning or error by its colour.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    explicit StatusDot(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

}  // namespace tickwell
