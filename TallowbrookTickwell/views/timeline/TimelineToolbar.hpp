#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "faders/FaderTrack.hpp"

class QCheckBox;
class QFrame;
class QLabel;

namespace tickwell {

class BoxButton;
class Controller;
class ElidedLabel;
class FollowButton;
class PointInspector;
class SymbolButton;
class ToolbarToggle;
struct TimelineViewState;

// The fader timeline's toolbar: the Draw and Automation area tools, Add fader, audio files, undo,
// Show all and zoom, the two level recorders with the input settings, the Shape switch and
// Follow; then the status group: the audio import, the recorders' messages, and the inspector
// with Delete while points are selected, else a hint on the tool in use. Everything stands in one
// row while it fits, else the status group forms a second row. It keeps no state of its own:
// every control shows and changes the timeline's view state or the Controller's. Main thread.
class TimelineToolbar : public QWidget {
    Q_OBJECT

public:
    // What the toolbar needs of the timeline around it.
    struct Hooks {
        // The view state was changed here; the timeline reacts and redraws.
        std::function<void()> stateEdited;
        // The add-fader picker, which calls `choose` with the strip picked.
        std::function<QWidget*(std::function<void(const FaderTrack&)> choose)> addFaderList;
        // Gives a strip a lane and selects it (no undo step).
        std::function<void(const FaderTrack&)> addLane;
    };

    static constexpr int spacing = 8;
    static constexpr int rowSpacing = 6;
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 8;
    // The hint's ideal and smallest widths.
    static constexpr int hintWidth = 160;
    static constexpr int hintMinimum = 40;

    TimelineToolbar(Controller& controller, TimelineViewState& state, Hooks hooks, QWidget* parent = nullptr);

    // The view state changed elsewhere.
    void refresh();

    // The width one row needs, padding included.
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
    QFrame* addFaderPopover() const { return addPopover_; }
    QFrame* inputPopover() const { return inputPopover_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited();
    void refreshStatus();
    void arrange();
    std::vector<QWidget*> shown(const std::vector<QWidget*>& items) const;
    int idealWidth(const QWidget* item) const;
    int rowWidth(const std::vector<QWidget*>& items) const;
    int timelineFps() const;

    Controller& c_;
    TimelineViewState& state_;
    Hooks hooks_;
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
    QPointer<QFrame> addPopover_;
    QPointer<QFrame> inputPopover_;
};

}  // namespace tickwell
