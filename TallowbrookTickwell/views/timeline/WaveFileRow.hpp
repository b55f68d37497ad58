#pragma once

#include <QWidget>
#include <optional>

#include "support/UUID.hpp"
#include "views/timeline/WaveRowView.hpp"

class QMenu;

namespace tickwell {

class CommitField;
class ElidedLabel;
class FaderPlayhead;
class SymbolButton;
class TimelineModel;
class WaveformCanvas;

// The row of one audio file that has no lane: its name, start field and remove button in a block
// as wide as the names column, then its waveform in time with the lanes. The block is dragged
// onto a lane as the wave's drag URL and carries the row's menu; a drag on the waveform moves
// the file in time under the play position's line; a drag on the row's bottom edge changes the
// height of every row. Every change records a timeline undo step first. Main thread.
class WaveFileRow : public QWidget {
    Q_OBJECT

public:
    WaveFileRow(TimelineModel& model, UUID wave, QWidget* parent = nullptr);

    const UUID& wave() const { return wave_; }
    void setView(const WaveRowView& view, double rowHeight);
    // The wave changed in the Controller's list.
    void refresh();

    // Menu commands, as the row's menu runs them.
    void moveUnder(const FaderTrack& track);
    void startToCursor();
    void remove();
    bool commitStart(const QString& text);

    CommitField& startField() { return *start_; }
    ElidedLabel& nameLabel() { return *name_; }
    SymbolButton& removeButton() { return *remove_; }
    WaveformCanvas& canvas() { return *canvas_; }
    QWidget& heightHandle() { return *handle_; }
    QWidget& labelBlock() { return *block_; }
    // Puts the row's menu into `menu`, as it stands now.
    void fillMenu(QMenu& menu);

Q_SIGNALS:
    // A drag on the bottom edge wants the rows this high.
    void rowHeightDragged(double height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openMenu(const QPoint& at);
    void startDrag();

    TimelineModel& model_;
    UUID wave_;
    WaveRowView view_;
    double rowHeight_ = 0;
    QWidget* block_;
    ElidedLabel* name_;
    SymbolButton* remove_;
    CommitField* start_;
    WaveformCanvas* canvas_;
    FaderPlayhead* playhead_;
    QWidget* handle_;
    std::optional<QPointF> blockPress_;
    std::optional<double> handleY_;  // global y of the press on the height handle
    double handleOrig_ = 0;
};

}  // namespace tickwell
