/*
 * Shows one lane's name card: a background painted by the row itself, with a content widget of
 * text and buttons on top. setModel drops an unchanged model; any other replaces the whole content
 * through rebuild, so handlers made there can keep the track they were built for. Margins and
 * painting both follow cardRect. Context menus and drops use the track of the model held at that
 * moment, so setModel has to come first.
 */
#include "views/timeline/names/LaneNameRow.hpp"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QAbstractButton>
#include <QFontMetricsF>
#include <cmath>
#include <QVBoxLayout>

#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/names/FoldButton.hpp"
#include "views/timeline/names/LaneDrop.hpp"
#include "views/timeline/names/RemovedLanes.hpp"
#include "views/timeline/names/RowButtonGroup.hpp"

namespace tickwell {

namespace {

constexpr qreal cardRadius = 5;
constexpr int cardPadding = 8;
constexpr int verticalInset = 3;

QColor withAlpha(QColor color, qreal alpha) {
    // The colour was passed by value, so the shared palette entry keeps its own alpha.
    color.setAlphaF(alpha);
    return color;
}

// The second line's closing text: the first thing of its line to give way (cut in the middle)
// when the column is narrow, so the buttons before it keep their places.
ElidedLabel* summaryText(const RemovedLanes::Summary& summary) {
    // Made without a parent; the layout it is put in hands it to the content widget, which then
    // owns it.
    auto* label = new ElidedLabel;
    label->setFont(Fonts::text(10));
    label->setColor(Palette::dim);
    label->setText(QString::fromStdString(summary.text));
    return label;
}

// Bring back and Show: a plain text button that gives way like the status text.
class SummaryButton : public QAbstractButton {
public:
    SummaryButton(const RemovedLanes::Summary& summary, const QColor& color) : color_(color) {
        setObjectName(QStringLiteral("laneSummary"));
        setText(QString::fromStdString(summary.text));
        setToolTip(QString::fromStdString(summary.help));
        setFont(Fonts::text(10, QFont::Medium));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // Rounded up, because a width cut to whole points could be too short for the text and
        // elide it: 40.2 becomes 41.
        return {static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))), fontMetrics().height()};
    }
    // A minimum width of 0 lets the layout squeeze the button below its hint; paintEvent then
    // shortens the text to what is left.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
    }

private:
    QColor color_;
};

}  // namespace

LaneNameRow::LaneNameRow(TimelineModel& timeline, TimelineMenus& menus, OpenPicker openPicker, QWidget* parent)
    : QWidget(parent), timeline_(timeline), menus_(menus), openPicker_(std::move(openPicker)) {
    setAcceptDrops(true);
    // The content between two stretches: centred vertically, full width.
    auto* frame = new QVBoxLayout(this);
    frame->setSpacing(0);
    frame->addStretch(1);
    frame->addStretch(1);
}

QRectF LaneNameRow::cardRect() const {
    // A row 40 high gets a card 34 high, with verticalInset free above and below. Only the left
    // inset depends on the kind of row.
    const int leading = model_.channelRow() ? channelInset : subLaneInset;
    return QRectF(leading, verticalInset, width() - leading - channelInset, height() - 2 * verticalInset);
}

void LaneNameRow::setModel(const NameRowModel& model) {
    // built_ lets the first call through even when the given model equals the default one.
    if (built_ && model == model_) return;
    // Stored before rebuild, which reads everything from model_.
    model_ = model;
    built_ = true;
    rebuild();
    update();
}

void LaneNameRow::rebuild() {
    // The old content may be running the click that led here.
    if (content_) {
        // deleteLater frees the old content only once control is back in the event loop, so it is
        // taken out of the layout and hidden now; otherwise old and new would share the row.
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // The old group goes away with the old content, so the pointer must not be used any more.
    buttons_ = nullptr;
    // A copy, because the click handlers keep it after this call.
    const FaderTrack track = model_.band.track;
    auto* frame = static_cast<QVBoxLayout*>(layout());
    const QRectF card = cardRect();
    // The right margin matches the card, which ends channelInset before the row's edge. Neither
    // side depends on the width, so the margins stay right when the row is resized.
    frame->setContentsMargins(static_cast<int>(card.left()) + cardPadding, verticalInset,
                              channelInset + cardPadding, verticalInset);

    content_ = new QWidget(this);
    auto* lines = new QVBoxLayout(content_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);

    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    if (model_.channelRow()) {
        first->addWidget(new FoldButton(model_.open, model_.foldEnabled,
                                        [this, track] { timeline_.toggleRowOpen(track); }),
                         0, Qt::AlignVCenter);
    }
    if (!model_.title.badge.empty()) {
        QLabel* badge = Labels::make(Fonts::mono(11, QFont::Medium), Palette::dim);
        badge->setText(QString::fromStdString(model_.title.badge));
        first->addWidget(badge, 0, Qt::AlignVCenter);
    }
    name_ = new ElidedLabel;
    name_->setFont(Fonts::text(model_.channelRow() ? 13 : 12, QFont::DemiBold));
    name_->setText(QString::fromStdString(model_.title.name));
    name_->setToolTip(QString::fromStdString(model_.label));
    first->addWidget(name_, 0, Qt::AlignVCenter);
    first->addStretch(1);
    first->addSpacing(2);
    // Created for both layouts; the number of lines only decides whether it ends the first line or
    // starts the second.
    auto* group = new RowButtonGroup(model_, timeline_, menus_, openPicker_);
    buttons_ = group;
    lines->addLayout(first);
    if (!model_.twoLines()) {
        first->addWidget(group, 0, Qt::AlignVCenter);
    } else {
        auto* second = new QHBoxLayout;
        second->setSpacing(4);
        second->addWidget(group, 0, Qt::AlignVCenter);
        second->addStretch(1);
        second->addSpacing(4);
        // A row of two lines must hold a summary, since it is read here directly.
        const RemovedLanes::Summary& summary = *model_.summary;
        if (summary.kind == RemovedLanes::Summary::Kind::status) {
            second->addWidget(summaryText(summary), 1, Qt::AlignVCenter);
        } else {
            const bool bringBack = summary.kind == RemovedLanes::Summary::Kind::bringBack;
            auto* button = new SummaryButton(summary, bringBack ? Palette::amber : Palette::green);
            // The handler gets its own copy, so a click works on the lanes listed at build time
            // even if model_ changes while they are brought back.
            const std::vector<RemovedLane> removed = model_.removed;
            connect(button, &QAbstractButton::clicked, this, [this, bringBack, removed, track] {
                if (bringBack) {
                    RemovedLanes::bringBack(timeline_, removed);
                } else {
                    // The other kind of button does the same as the fold chevron.
                    timeline_.toggleRowOpen(track);
                }
            });
            second->addWidget(button, 1, Qt::AlignVCenter);
        }
        lines->addLayout(second);
    }
    // Index 1 lies between the two stretches from the constructor. The old content was removed
    // above, so they are the only items again.
    frame->insertWidget(1, content_);
    content_->show();
}

void LaneNameRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QColor fill = model_.channelRow() ? Palette::control : Palette::panel;
    // Selection wins over the lane cursor when a row has both.
    if (model_.selected) {
        fill = withAlpha(Palette::amber, 0.3);
    } else if (model_.cursor) {
        fill = withAlpha(Palette::amber, 0.08);
    }
    const qreal stroke = model_.selected ? 2 : 1;
    // A stroke lies half on either side of its path, so the path is drawn in by half the width: a
    // stroke of 2 moves each side in by 1 and the border stays inside the card.
    const QPainterPath path = RoundedBox::path(card.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), cardRadius);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(model_.selected ? Palette::amber : Palette::line, stroke));
    // Without antialiasing the dividing line keeps a sharp edge. It spans the full row, below the
    // card.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::line);
}

void LaneNameRow::contextMenuEvent(QContextMenuEvent* event) {
    menus_.showRowMenu(event->globalPos(), model_.band.track, this);
}

void LaneNameRow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && LaneDrop::accepts(*event->mimeData())) event->acceptProposedAction();
}

void LaneNameRow::dragMoveEvent(QDragMoveEvent* event) {
    // The same test as on entering, so the answer does not change while the drag moves over the
    // row.
    if (event->mimeData() && LaneDrop::accepts(*event->mimeData())) event->acceptProposedAction();
}

void LaneNameRow::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    const TimelineViewState& state = timeline_.state();
    // The drop is carried out within this condition, and the event is accepted only after it was
    // taken.
    if (!data || !LaneDrop::dropOnLane(timeline_, state.window, state.cursor, data->urls(), model_.band.track)) return;
    event->acceptProposedAction();
}

}  // namespace tickwell
