#pragma once

#include <QWidget>
#include <vector>

#include "views/timeline/TimelinePopover.hpp"

class QCheckBox;
class QLabel;

namespace tickwell {

class BoxButton;
class ElidedLabel;
class FollowButton;
class PointInspector;
class SymbolButton;
class TimelineModel;
class ToolbarToggle;

// The fader timeline's toolbar: the Draw and Automation area tools, Add fader, audio files, undo,
// Show all and zoom, the two level recorders with the input settings, the Shape switch and
// Follow; then the status group: the audio import, the recorders' messages, and the inspector
// with Delete while points are selected, else a hint on the tool in use. Everything stands in one
// row while it fits, else the status group forms a second row; tools that do not fit in one row
// take as many rows as they need to stand whole, and the status group then ends their last row
// when it fits there. It keeps no state of its own:
// every control shows and changes the timeline's view state (through the timeline's model, which
// it tells what it changed) or the Controller's. Main thread.
class TimelineToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 8;
    static constexpr int rowSpacing = 6;
    // The hint's ideal and smallest widths; it takes more while the row has room to spare.
    static constexpr int hintWidth = 160;
    static constexpr int hintMinimum = 40;

    explicit TimelineToolbar(TimelineModel& model, QWidget* parent = nullptr);

    // Shows the view state and the Controller's as they are now.
    void refresh();

    // The width one row needs.
    int oneRowWidth() const;
    bool isTwoRows() const { return twoRows_; }

    // The commands of the buttons.
    void toggleDrawTool();
    void toggleAreaTool();
    void openAddFader();
    void addAudioFiles();
    void showAll();
    void zoom(double factor);
    void toggleShapeRecording();
    void toggleWaveformRecording();
    void openInputSettings();

    ToolbarToggle& drawButton() { return *draw_; }
    ToolbarToggle& areaButton() { return *area_; }
    BoxButton& addFaderButton() { return *addFader_; }
    BoxButton& audioFileButton() { return *audioFile_; }
    BoxButton& undoButton() { return *undo_; }
    BoxButton& showAllButton() { return *showAll_; }
    BoxButton& zoomOutButton() { return *zoomOut_; }
    BoxButton& zoomInButton() { return *zoomIn_; }
    ToolbarToggle& shapeRecorder() { return *shapeRec_; }
    ToolbarToggle& waveRecorder() { return *waveRec_; }
    SymbolButton& gearButton() { return *gear_; }
    QCheckBox& shapeBox() { return *shapeBox_; }
    FollowButton& followButton() { return *follow_; }
    ElidedLabel& importLabel() { return *import_; }
    BoxButton& cancelButton() { return *cancel_; }
    QLabel& inputRecorderLabel() { return *inputRec_; }
    QLabel& levelRecorderLabel() { return *levelRec_; }
    PointInspector& inspector() { return *inspector_; }
    BoxButton& deleteButton() { return *delete_; }
    ElidedLabel& hintLabel() { return *hint_; }
    // The open popovers.
    QWidget* addFaderPopover() const { return addPopover_.frame(); }
    QWidget* inputPopover() const { return inputPopover_.frame(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshStatus();
    void arrange();
    std::vector<QWidget*> shown(const std::vector<QWidget*>& items) const;
    int idealWidth(const QWidget* item) const;
    int rowWidth(const std::vector<QWidget*>& items) const;
    // How much wider than its ideal width the hint among `items` stands in a row of `room`: as
    // much as the row spares, up to its whole text.
    int hintGrowth(const std::vector<QWidget*>& items, int room) const;

    TimelineModel& model_;
    ToolbarToggle* draw_;
    ToolbarToggle* area_;
    BoxButton* addFader_;
    BoxButton* audioFile_;
    BoxButton* undo_;
    QWidget* divider_;
    BoxButton* showAll_;
    BoxButton* zoomOut_;
    BoxButton* zoomIn_;
    ToolbarToggle* shapeRec_;
    ToolbarToggle* waveRec_;
    SymbolButton* gear_;
    QCheckBox* shapeBox_;
    FollowButton* follow_;
    ElidedLabel* import_;
    BoxButton* cancel_;
    QLabel* inputRec_;
    QLabel* levelRec_;
    PointInspector* inspector_;
    BoxButton* delete_;
    ElidedLabel* hint_;
    std::vector<QWidget*> tools_;
    std::vector<QWidget*> status_;
    bool twoRows_ = false;
    TimelinePopover addPopover_;
    TimelinePopover inputPopover_;
};

}  // namespace tickwell
