#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class RWButton;
class SceneRowStrip;
class TimelineButton;
class TimelineModel;
class TimelineRuler;
class WidthHandle;

// The timeline's 71-point header: beside the names column the cells "Scenes", the markers
// header with its add button, and the rows cell with the row height and the R and W of all
// rows; over the lanes the scene row, the markers lane's place and the ruler. Main thread.
class TimelineHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedHeight = 71;

    explicit TimelineHeader(TimelineModel& model, QWidget* parent = nullptr);

    // The column over the lanes: its width is the timeline's.
    QWidget* timeColumn() const { return timeColumn_; }
    QWidget* markersPlace() const { return markersPlace_; }
    TimelineRuler& ruler() { return *ruler_; }
    SceneRowStrip& sceneRow() { return *sceneRow_; }
    RWButton& readAll() { return *readAll_; }
    RWButton& writeAll() { return *writeAll_; }
    TimelineButton& taller() { return *taller_; }
    TimelineButton& lower() { return *lower_; }
    TimelineButton& addMarker() { return *addMarker_; }
    QWidget* heightControl() const { return heightControl_; }
    // Room on the right for the lanes' scroll bar, so that the time column and the lanes are
    // equally wide.
    void setScrollBarRoom(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* namesCells();
    QWidget* markersCell();
    QWidget* rowsCell();
    void refresh();

    TimelineModel& model_;
    QWidget* names_ = nullptr;
    QWidget* timeColumn_;
    QWidget* markersPlace_;
    QWidget* scrollBarRoom_;
    SceneRowStrip* sceneRow_;
    TimelineRuler* ruler_;
    QWidget* heightControl_ = nullptr;
    TimelineButton* taller_ = nullptr;
    TimelineButton* lower_ = nullptr;
    TimelineButton* addMarker_ = nullptr;
    RWButton* readAll_ = nullptr;
    RWButton* writeAll_ = nullptr;
    WidthHandle* handle_;
};

}  // namespace tickwell
