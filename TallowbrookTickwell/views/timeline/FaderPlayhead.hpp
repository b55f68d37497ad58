#pragma once

#include <QWidget>
#include <optional>

namespace tickwell {

class TimelineModel;

// The amber line at the running time over the lanes (or over one waveform row): it listens to
// the live clock by itself, so a clock tick repaints only the line's old and new columns and
// nothing else of the timeline. The lanes' playhead also pages the window while following is on,
// fader automation is on, the code runs and no lanes drag is in progress. It takes no clicks.
// Main thread.
class FaderPlayhead : public QWidget {
    Q_OBJECT

public:
    static constexpr double lineWidth = 2;

    FaderPlayhead(TimelineModel& model, bool follows, QWidget* parent);

    // The line's x, none while it is not drawn.
    std::optional<double> lineX() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clockChanged();
    bool following() const;
    QRect column(std::optional<double> x) const;

    TimelineModel& model_;
    bool follows_;
    std::optional<double> time_;  // as first seen when made, which pages nothing
    std::optional<double> drawnX_;
};

}  // namespace tickwell
