#include "views/timeline/names/NamesColumn.hpp"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <chrono>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineContext.hpp"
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

NamesColumn::NamesColumn(TimelineContext& context, TimelineMenus& menus, ModifierSource& modifiers, QWidget* parent)
    : QWidget(parent), context_(context), menus_(menus), modifiers_(modifiers) {
    setMouseTracking(true);
    setToolTip(helpText());
    connect(&context.controller, &Controller::changed, this, &NamesColumn::modelChanged);
    refresh();
}

NamesColumn::~NamesColumn() {
    if (picker_) picker_->close();
}

QString NamesColumn::helpText() const {
    return localized(QStringLiteral("Click or drag over names to select rows (Ctrl adds). Drag a row's bottom edge to "
                                    "change its height. Double-click = large / normal."),
                     QStringLiteral("Klõpsa või lohista nimedel, et ridu valida (Ctrl lisab). Lohista rea alumist "
                                    "serva, et kõrgust muuta. Topeltklõps = suur / tavaline."));
}

void NamesColumn::modelChanged(Controller::Groups groups) {
    using G = Controller::Group;
    if (groups & (G::automation | G::consoleValues | G::faderEngine | G::levels)) refresh();
}

void NamesColumn::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) setToolTip(helpText());
}

LaneNameRow* NamesColumn::row(const FaderTrack& track) const {
    const auto found = rows_.find(track);
    return found != rows_.end() ? found->second : nullptr;
}

MuteRowCard* NamesColumn::muteCard(const FaderTrack& track) const {
    const auto found = strips_.find(track);
    return found != strips_.end() ? found->second.card.data() : nullptr;
}

void NamesColumn::refresh() {
    const AutomationState& automation = context_.controller.automationState();
    const std::vector<LaneBand> bands = LaneLayout::layout(automation, context_.settings);
    const auto points = NameRowModel::pointCounts(automation.faderPoints);
    const int width = static_cast<int>(context_.settings.namesWidth());
    setFixedWidth(width);
    setMinimumHeight(static_cast<int>(std::ceil(LaneLayout::totalHeight(bands))));
    if (const QString help = helpText(); toolTip() != help) setToolTip(help);

    std::unordered_map<FaderTrack, LaneNameRow*> rows;
    std::unordered_map<FaderTrack, Strip> strips;
    for (const LaneBand& band : bands) {
        LaneNameRow* row = this->row(band.track);
        if (!row) {
            row = new LaneNameRow(context_, menus_, [this](const FaderTrack& channel, QWidget& anchor) {
                openPicker(channel, anchor);
            }, this);
            row->show();
        }
        rows_.erase(band.track);
        rows[band.track] = row;
        const NameRowModel model = NameRowModel::of(context_, band, points);
        row->setGeometry(0, static_cast<int>(band.top), width, static_cast<int>(band.h - band.strip));
        row->setModel(model);
        menus_.showWaveStartEditor(*row, band.track);

        if (band.strip <= 0) continue;
        Strip strip = strips_.contains(band.track) ? strips_[band.track] : Strip{};
        strips_.erase(band.track);
        if (!strip.card || strip.height != band.strip || strip.onCount != model.muteOnCount || strip.estonian != model.estonian) {
            if (strip.card) strip.card->deleteLater();
            const FaderTrack track = band.track;
            strip.card = new MuteRowCard(band, model.muteOnCount,
                                         [this, track] { menus_.rowActions().toggleMuteRow(track, true); }, this);
            strip.card->show();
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

void NamesColumn::openPicker(const FaderTrack& channel, QWidget& anchor) {
    if (picker_) picker_->close();
    context_.state.sendPicker = channel;
    picker_ = new SendPickerPopup(context_, channel);
    picker_->showBeside(anchor);
    changedState();
}

void NamesColumn::changedState() {
    context_.stateChanged();
    refresh();
}

void NamesColumn::hover(double y) {
    const Qt::CursorShape shape =
        LabelDrags::edgeHit(LaneLayout::layout(context_.controller.automationState(), context_.settings), y)
            ? Qt::SizeVerCursor
            : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}

void NamesColumn::dragged(QPointF at) {
    const auto bands = LaneLayout::layout(context_.controller.automationState(), context_.settings);
    LabelDrags::changed(context_.state, context_.settings, bands, context_.lanes(),
                        {*pressAt_, {at.x(), at.y()}}, modifiers_.current());
    changedState();
}

void NamesColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = ViewPoint{event->position().x(), event->position().y()};
    dragged(event->position());
}

void NamesColumn::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void NamesColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) return hover(event->position().y());
    if (event->buttons() & Qt::LeftButton) dragged(event->position());
}

void NamesColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) return QWidget::mouseReleaseEvent(event);
    const auto bands = LaneLayout::layout(context_.controller.automationState(), context_.settings);
    const LabelDrags::Gesture gesture{*pressAt_, {event->position().x(), event->position().y()}};
    pressAt_.reset();
    LabelDrags::ended(context_.state, context_.settings, bands, gesture, modifiers_.current(), TimelineClock::now(),
                      std::chrono::milliseconds(QApplication::doubleClickInterval()));
    changedState();
    hover(event->position().y());
}

void NamesColumn::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!pressAt_) setCursor(Qt::ArrowCursor);
}

}  // namespace tickwell
