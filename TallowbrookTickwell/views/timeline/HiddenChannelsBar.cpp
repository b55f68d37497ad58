/*
 * Shows how many channels are hidden and opens a popover listing them. `shown_` remembers which
 * list the open popover displays, so refresh() can tell whether its rows are out of date. Buttons
 * in the popover change only the model; the model's `showChanged` signal then leads back to
 * refresh(), which updates the count and refills or closes the list. Whether the popover is open
 * is mirrored in the view state and announced through touched().
 */
#include "views/timeline/HiddenChannelsBar.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/timeline/FilledCell.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineSymbols.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

namespace {

// A plain-style button: its text alone.
class PlainButton : public QPushButton {
public:
    PlainButton() {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(Fonts::text(12, QFont::Medium));
        setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 0; }")
                          .arg(Palette::amber.name()));
    }
};

}  // namespace

HiddenChannelsBar::HiddenChannelsBar(TimelineModel& model, QWidget* parent)
    : QWidget(parent), model_(model), count_(new PlainButton) {
    setFixedHeight(27);  // 26 and the rule under it
    auto* layout = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the contents off the rule that paintEvent() draws on the last
    // row.
    layout->setContentsMargins(10, 0, 10, 1);
    layout->setSpacing(8);
    layout->addWidget(new SymbolView(13, [](QPainter& painter, const QRectF& box) {
        TimelineSymbols::eyeSlash(painter, box, 11, Palette::dim);
    }));
    layout->addWidget(count_);
    layout->addStretch(1);
    connect(count_, &QAbstractButton::clicked, this, &HiddenChannelsBar::openList);
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::automation)) refresh();
    });
    refresh();
}

// The count is always brought up to date; the list only while it is open and differs from
// `shown_`. When nothing is hidden any more the popover closes, otherwise its rows are replaced in
// place and it stays open.
void HiddenChannelsBar::refresh() {
    const std::vector<FaderTrack>& hidden = model_.automation().faderSetup.hidden;
    const QString text = TimelineTexts::hiddenChannels(hidden.size());
    if (count_->text() != text) count_->setText(text);
    if (!popover_.isOpen() || hidden == shown_) return;
    if (hidden.empty()) {
        popover_.close();
        return;
    }
    // Found by the object name makeList() gives it. The cast below is unchecked, so that widget
    // must keep a QVBoxLayout.
    if (auto* rows = popover_.frame()->findChild<QWidget*>(QStringLiteral("hiddenRows"))) {
        fillRows(*static_cast<QVBoxLayout*>(rows->layout()), hidden);
        shown_ = hidden;
    }
}

// Takes the hidden list as it is now and remembers it for refresh() to compare with. The open flag
// is set before the popover opens and cleared by the callback passed to it; both changes are
// announced.
void HiddenChannelsBar::openList() {
    shown_ = model_.automation().faderSetup.hidden;
    model_.state().popovers.hiddenOpen = true;
    popover_.open(count_, makeList(shown_), TimelinePopover::Edge::bottom, [this] {
        model_.state().popovers.hiddenOpen = false;
        model_.touched(TimelineViewModel::Change::popovers);
    });
    model_.touched(TimelineViewModel::Change::popovers);
}

QWidget* HiddenChannelsBar::list() const { return popover_.frame(); }

QWidget* HiddenChannelsBar::makeList(const std::vector<FaderTrack>& hidden) {
    auto* list = new FilledCell(Palette::panel, false, false);
    list->setFixedWidth(360);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* top = new QHBoxLayout(header);
    top->setContentsMargins(10, 10, 10, 10);
    QLabel* note = Labels::make(Fonts::text(12), Palette::dim);
    note->setWordWrap(true);
    note->setText(TimelineTexts::hiddenChannelsNote());
    top->addWidget(note, 1);
    top->addSpacing(8);
    top->addWidget(new BoxButton(TimelineTexts::showAll(), [this] {
        // Copied first, because a refresh() caused by the model's change can assign `shown_` while
        // the tracks are being unhidden.
        const std::vector<FaderTrack> all = shown_;
        // Recorded before the change and once for the whole list, so a single undo hides all these
        // channels again.
        model_.pushUndo();
        model_.unhideTracks(all);
        popover_.close();
    }));
    column->addWidget(header);
    column->addWidget(horizontalRule());
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long list scrolls inside this height instead of stretching the popover.
    scroll->setMaximumHeight(360);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("hiddenRows"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    fillRows(*rowsLayout, hidden);
    scroll->setWidget(rows);
    column->addWidget(scroll);
    return list;
}

// Empties the layout and builds one row per hidden track, so it serves both a new list and a
// refill.
void HiddenChannelsBar::fillRows(QVBoxLayout& rows, const std::vector<FaderTrack>& hidden) {
    // Deleting a layout item does not delete its widget, so both are deleted. The stretch at the
    // end has no widget; its null pointer is harmless to delete.
    while (QLayoutItem* item = rows.takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<FaderPoint>& points = model_.automation().faderPoints;
    for (const FaderTrack& track : hidden) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 4, 10, 4);
        QLabel* label = Labels::make(Fonts::text(13), Palette::text);
        label->setText(QString::fromStdString(model_.trackLabel(track)));
        layout->addWidget(label);
        layout->addStretch(1);
        layout->addSpacing(6);
        QLabel* count = Labels::make(Fonts::text(11), Palette::dim);
        count->setText(TimelineTexts::points(LaneLayout::hiddenPointCount(track, points)));
        layout->addWidget(count);
        layout->addWidget(new BoxButton(TimelineTexts::show(), [this, track] {
            // Each row's button records an undo step of its own, unlike the button for all
            // channels.
            model_.pushUndo();
            model_.unhideTracks({track});
        }));
        rows.addWidget(row);
    }
    // Keeps a few rows at the top rather than spread over the scroller's height.
    rows.addStretch(1);
}

void HiddenChannelsBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::panel);
    painter.fillRect(0, height() - 1, width(), 1, Palette::line);
}

}  // namespace tickwell
