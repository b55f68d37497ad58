#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class AutoOfferBar;
class BoxButton;
class Controller;
class FaderTimelineView;
class PointTable;
class SceneFadeButton;
class TabButton;

// The lower panel of the Faders tab: its toolbar (Timeline or Table, the point count, the scene
// fade button, Delete all, Add point), the auto-offer bar, the point table or the fader timeline,
// and the playback hint. The choice of table or timeline is kept in the settings. The timeline is
// made when it is first shown and kept while the table is shown, so that its window and
// selection outlive the switch. Main thread.
class FaderMovesPanel : public QWidget {
    Q_OBJECT

public:
    explicit FaderMovesPanel(Controller& controller, QWidget* parent = nullptr);

    bool showsTable() const { return table_ != nullptr; }
    void setShowTable(bool table);

    TabButton& timelineButton() { return *timelineButton_; }
    TabButton& tableButton() { return *tableButton_; }
    QLabel& pointCount() { return *count_; }
    SceneFadeButton& sceneFadeButton() { return *sceneFade_; }
    BoxButton& deleteAllButton() { return *deleteAll_; }
    BoxButton& addPointButton() { return *addPoint_; }
    AutoOfferBar& offerBar() { return *offer_; }
    // The table while it is shown.
    PointTable* table() const { return table_; }
    // The timeline while it is shown.
    FaderTimelineView* timeline() const { return showsTable() ? nullptr : timeline_; }

Q_SIGNALS:
    void sceneFadeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showLower();

    Controller& c_;
    TabButton* timelineButton_;
    TabButton* tableButton_;
    QLabel* count_;
    SceneFadeButton* sceneFade_;
    BoxButton* deleteAll_;
    BoxButton* addPoint_;
    AutoOfferBar* offer_;
    QWidget* lower_ = nullptr;  // the table, or the timeline's place under its rule
    PointTable* table_ = nullptr;
    FaderTimelineView* timeline_ = nullptr;  // made once, kept while the table is shown
};

}  // namespace tickwell
