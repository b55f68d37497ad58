#pragma once

#include <QWidget>
#include <functional>

#include "views/timeline/names/NameRowModel.hpp"

class QLabel;

namespace tickwell {

class ElidedLabel;
class RowButtonGroup;
class TimelineMenus;
class TimelineModel;

// The fader part of one lane's row in the names column, as tall as the lane without its mute
// strip: a card (amber while the lane is selected, tinted while it holds the lane cursor) with the
// fold chevron, the title and, on a short row, the buttons; a tall row has a second line with the
// buttons and what the channel has removed or folded. The whole row takes drops of waveform rows
// and audio files and opens the row menu. Presses go on to the names column, which selects and
// resizes. Main thread.
class LaneNameRow : public QWidget {
    Q_OBJECT

public:
    using OpenPicker = std::function<void(const FaderTrack&, QWidget& badge)>;

    LaneNameRow(TimelineModel& timeline, TimelineMenus& menus, OpenPicker openPicker, QWidget* parent = nullptr);

    const NameRowModel& model() const { return model_; }
    // Builds the row's content again only when the model differs.
    void setModel(const NameRowModel& model);
    // What the row shows now (a content being replaced may linger until the event loop runs).
    QWidget* content() const { return content_; }
    RowButtonGroup* buttons() const { return buttons_; }
    ElidedLabel* nameLabel() const { return name_; }

    static constexpr int channelInset = 6;
    static constexpr int subLaneInset = 22;
    // The card within the row.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuild();

    TimelineModel& timeline_;
    TimelineMenus& menus_;
    OpenPicker openPicker_;
    NameRowModel model_;
    bool built_ = false;
    QWidget* content_ = nullptr;
    RowButtonGroup* buttons_ = nullptr;
    ElidedLabel* name_ = nullptr;
};

}  // namespace tickwell
