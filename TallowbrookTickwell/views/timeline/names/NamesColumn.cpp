/*
 * Keeps a name row for each lane, and a card for each lane with a mute strip, lined up with the
 * timeline's layout. Changes in the model or the view state lead to refresh, which reuses widgets
 * by track and drops those whose lane is gone. Presses, drags and releases reaching the column
 * become gestures that LabelDrags applies to the shared view state, after which touched reports
 * the change.
 */
#include "views/timeline/names/NamesColumn.hpp"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <chrono>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/menus/MuteStripHeader.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/names/LabelDrags.hpp"
#include "views/timeline/names/LaneNameRow.hpp"
#include "views/timeline/names/MuteRowCard.hpp"
#include "views/timeline/names/NameRowModel.hpp"
#include "views/timeline/names/SendPickerPopup.hpp"

namespace tickwell {

namespace {

using Change = TimelineViewModel::Change;

// Pointer moves over a row, and over everything on it, pass on to the column, which shows the
// resize cursor over the lanes' edges: a widget without mouse tracking drops them.
void passPointerMoves(QWidget& widget) {
    // Mouse tracking is not inherited by child widgets, so each one is set by itself, and children
    // made later need another pass.
    widget.setMouseTracking(true);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->setMouseTracking(true);
}

}  // namespace

NamesColumn::NamesColumn(TimelineModel& timeline, TimelineMenus& menus, QWidget* parent)
    : QWidget(parent), timeline_(timeline), menus_(menus) {
    setMouseTracking(true);
    connect(&timeline, &TimelineModel::showChanged, this, &NamesColumn::modelChanged);
    connect(&timeline, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        if (what & (Change::selection | Change::lanes | Change::waves | Change::popovers)) refresh();
    });
    // The connections only react to later changes, so the first rows are made here.
    refresh();
}

NamesColumn::~NamesColumn() {
    // The timeline's state goes with the column: the picker goes without closing, which would
    // write to that state.
    delete picker_.data();
}

// Groups outside this mask cause no refresh; a row that starts to show data of another group needs
// that group added here.
void NamesColumn::modelChanged(StateGroups groups) {
    using G = StateGroup;
    if (groups & (G::automation | G::consoleValues | G::faderEngine | G::levels | G::preferences)) refresh();
}

LaneNameRow* NamesColumn::row(const FaderTrack& track) const {
    const auto found = rows_.find(track);
    return found != rows_.end() ? found->second : nullptr;
}

// Null when the lane has no strip, and also when the card has been destroyed, since the QPointer
// clears itself.
MuteRowCard* NamesColumn::muteCard(const FaderTrack& track) const {
    const auto found = strips_.find(track);
    return found != strips_.end() ? found->second.card.data() : nullptr;
}

std::vector<LaneBand> NamesColumn::layout() const { return timeline_.layout(); }

// Moves each widget still in use from the old maps to new ones; whatever the old maps hold after
// the loop belongs to lanes or strips that are gone. This relies on each track having a single
// band, as a second one would get a row of its own and push the first out of the map.
void NamesColumn::refresh() {
    const std::vector<LaneBand> bands = layout();
    const auto points = NameRowModel::pointCounts(timeline_.automation().faderPoints);
    const int width = static_cast<int>(timeline_.namesWidth());
    setFixedWidth(width);
    // Rounded up so that a fractional total does not cut off the last lane: 120.4 becomes 121.
    setMinimumHeight(static_cast<int>(std::ceil(LaneLayout::totalHeight(bands))));

    std::unordered_map<FaderTrack, LaneNameRow*> rows;
    std::unordered_map<FaderTrack, Strip> strips;
    for (const LaneBand& band : bands) {
        LaneNameRow* row = this->row(band.track);
        if (!row) {
            row = new LaneNameRow(timeline_, menus_, [this](const FaderTrack& channel, QWidget& anchor) {
                openPicker(channel, anchor);
            }, this);
            // Qt does not show a child by itself when it is added to a parent that is already
            // visible.
            row->show();
        }
        // Taking the entry out marks the row as kept; otherwise the cleanup below would delete it.
        rows_.erase(band.track);
        rows[band.track] = row;
        const NameRowModel model =
            NameRowModel::of(timeline_, timeline_.state().selection, timeline_.settings(), band, points);
        // The row covers the fader part and the strip's card the rest: a lane at 100, 80 high with
        // a strip of 20, has its row from 100 to 160 and its card from 160 to 180.
        row->setGeometry(0, static_cast<int>(band.top), width, static_cast<int>(band.h - band.strip));
        row->setModel(model);
        // Has to follow setModel, which may have built new child widgets without mouse tracking.
        passPointerMoves(*row);
        menus_.showWaveStartEditor(*row, band.track);

        // A card this lane had before stays in strips_ and is deleted after the loop.
        if (band.strip <= 0) continue;
        Strip strip = strips_.contains(band.track) ? strips_[band.track] : Strip{};
        strips_.erase(band.track);
        // The card takes its height, count and texts at construction, so a change in one of them
        // means a new card; a new position or width only needs setGeometry.
        if (!strip.card || strip.height != band.strip || strip.onCount != model.muteOnCount || strip.estonian != model.estonian) {
            if (strip.card) strip.card->deleteLater();
            // The callback outlives this pass, so it captures a copy of the track and not a
            // reference into bands.
            const FaderTrack track = band.track;
            strip.card = new MuteRowCard(band, model.muteOnCount,
                                         [this, track] { menus_.rowActions().toggleMuteRow(track, true); }, this);
            strip.card->show();
            passPointerMoves(*strip.card);
            strip.height = band.strip;
            strip.onCount = model.muteOnCount;
            strip.estonian = model.estonian;
        }
        strip.card->setGeometry(0, static_cast<int>(band.top + band.h - band.strip), width, static_cast<int>(band.strip));
        strips[band.track] = strip;
    }
    // Rows of lanes that are gone; one may be running the click that removed it.
    for (auto& [track, row] : rows_) row->deleteLater();
    for (auto& [track, strip] : strips_) {
        if (strip.card) strip.card->deleteLater();
    }
    rows_ = std::move(rows);
    strips_ = std::move(strips);
}

SendPickerPopup* NamesColumn::picker() const { return picker_; }

// The old picker closes before the state is set, because closing writes to that same state and
// could overwrite the new channel.
void NamesColumn::openPicker(const FaderTrack& channel, QWidget& anchor) {
    if (picker_) picker_->close();
    timeline_.state().popovers.sendPicker = channel;
    picker_ = new SendPickerPopup(timeline_, channel, *window());
    picker_->showBeside(anchor);
    timeline_.touched(Change::popovers);
}

// Works from the current layout, so the edges are those of the lanes as they stand now.
void NamesColumn::hover(double y) {
    const Qt::CursorShape shape =
        LabelDrags::edgeHit(layout(), y)
            ? Qt::SizeVerCursor
            : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}

// Needs pressAt_ to be set. The press itself calls this with start and current point equal, so the
// gesture takes effect before the pointer moves.
void NamesColumn::dragged(QPointF at) {
    LabelDrags::changed(timeline_.state(), timeline_.settings(), layout(), timeline_.lanes(), {*pressAt_, {at.x(), at.y()}},
                        timeline_.modifiers().current());
    timeline_.touched(Change::selection | Change::lanes);
}

void NamesColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = ViewPoint{event->position().x(), event->position().y()};
    dragged(event->position());
}

// Qt sends this in place of the second press. Without it pressAt_ would stay empty and the second
// release would never reach LabelDrags::ended, which is given the release time and the
// double-click interval.
void NamesColumn::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void NamesColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) return hover(event->position().y());
    if (event->buttons() & Qt::LeftButton) dragged(event->position());
}

void NamesColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) return QWidget::mouseReleaseEvent(event);
    // Copies the press point, which lets pressAt_ be cleared before the calls below.
    const LabelDrags::Gesture gesture{*pressAt_, {event->position().x(), event->position().y()}};
    pressAt_.reset();
    TimelineViewState& state = timeline_.state();
    LabelDrags::ended(state.lanes, state.selection, timeline_.settings(), layout(), gesture,
                      timeline_.modifiers().current(), TimelineClock::now(),
                      std::chrono::milliseconds(QApplication::doubleClickInterval()));
    timeline_.touched(Change::selection | Change::lanes);
    // The gesture may have moved a lane's edge under a pointer that stands still, so the cursor is
    // chosen again.
    hover(event->position().y());
}

void NamesColumn::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While a press is held the resize cursor stays, even outside the column.
    if (!pressAt_) setCursor(Qt::ArrowCursor);
}

}  // namespace tickwell
