#include "views/timeline/WaveFileRows.hpp"

#include <QVBoxLayout>
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"
#include "views/common/Rule.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/WaveFileRow.hpp"
#include "views/timeline/WaveRowEdits.hpp"

namespace tickwell {

WaveFileRows::WaveFileRows(Controller& controller, std::function<void()> recordUndo, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      recordUndo_(std::move(recordUndo)),
      rowHeight_(TimelineSettings(c_.viewSettings()).waveRowH()),
      column_(new QVBoxLayout(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (groups.testAnyFlags(Controller::Group::levels | Controller::Group::consoleValues)) refresh();
    });
    refresh();
}

WaveFileRow* WaveFileRows::row(const UUID& wave) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const WaveFileRow* r) { return r->wave() == wave; });
    return found == rows_.end() ? nullptr : *found;
}

void WaveFileRows::setView(const WaveRowView& view) {
    if (view == view_) return;
    view_ = view;
    for (WaveFileRow* row : rows_) row->setView(view_, rowHeight_);
}

void WaveFileRows::setRowHeight(double height) {
    const double kept = std::clamp(height, WaveRowEdits::minRowHeight, WaveRowEdits::maxRowHeight);
    if (kept == rowHeight_) return;
    rowHeight_ = kept;
    TimelineSettings(c_.viewSettings()).setWaveRowH(rowHeight_);
    for (WaveFileRow* row : rows_) row->setView(view_, rowHeight_);
}

void WaveFileRows::refresh() {
    std::vector<UUID> unplaced;
    for (const AudioWave& wave : c_.levelsState().audioWaves) {
        if (!wave.lane) unplaced.push_back(wave.id);
    }
    // Rows that go show the model too: a focused field must not hand back a stale start.
    std::vector<UUID> shown;
    for (WaveFileRow* row : rows_) {
        row->refresh();
        shown.push_back(row->wave());
    }
    if (shown == unplaced) return;
    // The list of rows changed: built again, rules included. A row may be inside its own drag
    // or menu, which delivers this change: it goes once that has returned.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_.clear();
    for (const UUID& id : unplaced) {
        auto* row = new WaveFileRow(c_, id, recordUndo_);
        row->setView(view_, rowHeight_);
        connect(row, &WaveFileRow::rowHeightDragged, this, &WaveFileRows::setRowHeight);
        connect(row, &WaveFileRow::moved, this, &WaveFileRows::waveMoved);
        column_->addWidget(row);
        column_->addWidget(horizontalRule());
        rows_.push_back(row);
    }
    setVisible(!rows_.empty());
}

}  // namespace tickwell
