#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace tickwell {

// The R or W switch of a lane row: its letter in a 20 × 18 rounded box, filled with its colour
// while on, dark and outlined while off. It shows the state it is given and keeps none; a click
// runs `action`. It takes no keyboard focus.
class RWButton : public QAbstractButton {
    Q_OBJECT

public:
    RWButton(const QString& letter, bool on, const QColor& color, const QString& help, std::function<void()> action,
             QWidget* parent = nullptr);

    bool on() const { return on_; }
    QSize sizeHint() const override { return {20, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    QColor color_;
};

}  // namespace tickwell
