#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <functional>

namespace tickwell {

// A small fixed-size button of the timeline: its text centred on a rounded face with a 1-point
// `Palette::line` border. It takes no keyboard focus. Main thread.
class TimelineButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QSize size;
        QFont font;
        double radius = 4;
        QColor fill;
        QColor ink;
        double opacity = 1;  // of the whole button
    };

    TimelineButton(const QString& text, Look look, std::function<void()> action, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(Look look);
    QSize sizeHint() const override { return look_.size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

// R or W of a row: the letter on its colour while on, dimmed on the background while off.
class RWButton : public TimelineButton {
    Q_OBJECT

public:
    RWButton(const QString& letter, QColor color, std::function<void()> action, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);

private:
    static Look lookFor(bool on, QColor color);

    QColor color_;
    bool on_ = false;
};

}  // namespace tickwell
