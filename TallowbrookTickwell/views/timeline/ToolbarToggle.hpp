#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace tickwell {

// A two-state button of the timeline toolbar: a mark and a text on a rounded face. A tool
// (Draw, Automation area) fills with its colour and shows dark semibold text while on; a
// recorder (Shape, Waveform) fills red with white text and a white dot while on, and shows a red
// dot while off. Off, both sit on `Palette::control` inside a `Palette::line` outline. It shows
// the state it is given; pressing it only runs the action. Main thread.
class ToolbarToggle : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { pencil, areaSquare, recordDot };

    // `onColour`: the fill and outline while on (the recorders use `Palette::red`).
    ToolbarToggle(Mark mark, const QString& title, const QColor& onColour, std::function<void()> action,
                  QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // The colours of the present state.
    QColor fill() const;
    QColor ink() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool recorder() const { return mark_ == Mark::recordDot; }
    QFont labelFont() const;

    Mark mark_;
    QColor onColour_;
    bool on_ = false;
};

}  // namespace tickwell
