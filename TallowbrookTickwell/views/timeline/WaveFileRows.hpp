#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "support/UUID.hpp"
#include "views/timeline/WaveRowView.hpp"

class QVBoxLayout;

namespace tickwell {

class Controller;
class WaveFileRow;

// The rows of the audio files that have no lane, in the order of the Controller's list, each
// with a rule under it; nothing while every file has a lane. All rows share one height, stored
// as "faderWaveRowH" and changed by a drag on any row's bottom edge. Main thread.
class WaveFileRows : public QWidget {
    Q_OBJECT

public:
    // `recordUndo` records a timeline undo step.
    WaveFileRows(Controller& controller, std::function<void()> recordUndo, QWidget* parent = nullptr);

    void setView(const WaveRowView& view);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);

    const std::vector<WaveFileRow*>& rows() const { return rows_; }
    WaveFileRow* row(const UUID& wave) const;

Q_SIGNALS:
    // A file moved under the pointer.
    void waveMoved();

private:
    void refresh();

    Controller& c_;
    std::function<void()> recordUndo_;
    WaveRowView view_;
    double rowHeight_;
    QVBoxLayout* column_;
    std::vector<WaveFileRow*> rows_;
};

}  // namespace tickwell
