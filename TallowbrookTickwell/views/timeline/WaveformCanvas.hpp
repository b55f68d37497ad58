#pragma once

#include <QWidget>
#include <optional>

#include "support/UUID.hpp"
#include "views/timeline/WaveformDrawing.hpp"

namespace tickwell {

class TimelineModel;

// The waveform of one audio file's row, in time with the lanes below. Dragging it (3 points or
// more) moves the file in time: one undo step for the whole drag, no snapping. Main thread.
class WaveformCanvas : public QWidget {
    Q_OBJECT

public:
    WaveformCanvas(TimelineModel& model, UUID wave, QWidget* parent = nullptr);

    void setView(const WaveformDrawing::Window& window, double gain);

Q_SIGNALS:
    // The file moved under the pointer.
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TimelineModel& model_;
    UUID wave_;
    WaveformDrawing::Window window_;
    double gain_ = 1;
    std::optional<QPointF> pressAt_;
    std::optional<double> orig_;  // the start when the move began
};

}  // namespace tickwell
