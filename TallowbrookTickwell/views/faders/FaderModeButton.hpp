#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace tickwell {

// The large two-state button of the automation and scene fade switches: filled in its colour with
// dark semibold text while on, dark with a `Palette::line` outline while off, grey text when it
// cannot be pressed. At least 96 points wide.
class FaderModeButton : public QAbstractButton {
    Q_OBJECT

public:
    FaderModeButton(const QString& title, bool on, const QColor& color, bool enabled, std::function<void()> action,
                    QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    QColor color() const { return color_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    QColor color_;
};

}  // namespace tickwell
