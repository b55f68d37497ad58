#pragma once

#include <QWidget>
#include <vector>

#include "support/UUID.hpp"
#include "views/timeline/WaveRowView.hpp"

class QVBoxLayout;

namespace tickwell {

class TimelineModel;
class WaveFileRow;

// The rows of the audio files that have no lane, in the order of the Controller's list, each
// with a rule under it; nothing while every file has a lane. All rows share one height, stored
// as "faderWaveRowH" and changed by a drag on any row's bottom edge. They follow the timeline's
// window, names column, edit cursor and lanes. Main thread.
class WaveFileRows : public QWidget {
    Q_OBJECT

public:
    explicit WaveFileRows(TimelineModel& model, QWidget* parent = nullptr);

    // What the rows take from the timeline now.
    WaveRowView currentView() const;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);

    const std::vector<WaveFileRow*>& rows() const { return rows_; }

    // A typed start for the wave `id`: false when it is no time code; else an undo step and the
    // wave starts there (within the day).
    static bool applyStart(TimelineModel& model, const UUID& id, const QString& typed);
    // The start field of a lane's waveform menu: the view state's typed start for the wave in
    // `waveEdit`, which then closes; a text that is no time code beeps and stays.
    static void commitWaveStart(TimelineModel& model);
    WaveFileRow* row(const UUID& wave) const;

private:
    void refresh();
    void setView(const WaveRowView& view);

    TimelineModel& model_;
    WaveRowView view_;
    double rowHeight_;
    QVBoxLayout* column_;
    std::vector<WaveFileRow*> rows_;
};

}  // namespace tickwell
