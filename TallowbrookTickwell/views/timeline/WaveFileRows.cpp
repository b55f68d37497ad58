/*
 * Keeps a column of row widgets in step with the model's waves that have no lane. Level changes go
 * through `refresh`, which builds the widgets again only when the list of ids differs; timeline
 * changes go through `setView`, which hands on a new view only when its value differs. The rows
 * share `view_` and `rowHeight_`, and a height dragged on one row comes back through
 * `setRowHeight` to all of them. The static functions write a typed start to the model and need no
 * instance.
 */
#include "views/timeline/WaveFileRows.hpp"

#include <QVBoxLayout>
#include <algorithm>

#include "app/controller/Prompts.hpp"
#include "platform/UserDefaults.hpp"
#include "views/common/Rule.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/WaveFileRow.hpp"
#include "views/timeline/WaveRowEdits.hpp"

namespace tickwell {

WaveFileRows::WaveFileRows(TimelineModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      view_(currentView()),
      rowHeight_(model.settings().waveRowH()),
      column_(new QVBoxLayout(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testAnyFlags(StateGroup::levels | StateGroup::consoleValues)) refresh();
        // The rate, the channel lanes.
        if (groups.testAnyFlags(StateGroup::automation | StateGroup::engine)) setView(currentView());
    });
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        using Change = TimelineViewModel::Change;
        if (what.testAnyFlags(Change::window | Change::cursor | Change::lanes | Change::waves)) setView(currentView());
    });
    // The connections only report later changes, so the waves already in the model get their rows
    // here.
    refresh();
}

WaveRowView WaveFileRows::currentView() const {
    const TimelineViewState& state = model_.state();
    std::vector<FaderTrack> channels = model_.lanes();
    // Lanes with an aux are dropped from this local list, so a change that touches only such lanes
    // leaves the view equal and `setView` returns early.
    std::erase_if(channels, [](const FaderTrack& track) { return track.aux.has_value(); });
    return WaveRowView{.window = {state.window.viewStart, state.window.span, state.window.width},
                       .fps = model_.fps(),
                       .labelWidth = model_.settings().labelWidth(),
                       .gain = model_.settings().waveGain(),
                       .editCursor = state.cursor.editCursor,
                       .channelLanes = std::move(channels)};
}

bool WaveFileRows::applyStart(TimelineModel& model, const UUID& id, const QString& typed) {
    // Parsed before the undo step is pushed: a text that is no time code leaves neither a step nor
    // a change.
    const std::optional<double> seconds = WaveRowEdits::parseStart(typed, model.fps());
    if (!seconds) return false;
    model.pushUndo();
    model.setAudioWaveStart(id, *seconds);
    return true;
}

void WaveFileRows::commitWaveStart(TimelineModel& model) {
    TimelineViewState& state = model.state();
    // With no edit open there is no wave to apply the text to; a second commit after a successful
    // one ends here.
    if (!state.waves.edit) return;
    if (!applyStart(model, *state.waves.edit, QString::fromStdString(state.waves.startText))) {
        model.prompts().beep();
        return;
    }
    // Closed before `touched`, so whoever reacts to the change already finds no edit open.
    state.waves.edit.reset();
    model.touched(TimelineViewModel::Change::waves);
}

WaveFileRow* WaveFileRows::row(const UUID& wave) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const WaveFileRow* r) { return r->wave() == wave; });
    return found == rows_.end() ? nullptr : *found;
}

void WaveFileRows::setView(const WaveRowView& view) {
    // Several kinds of change lead here, also when nothing the rows use is different. The
    // comparison is by value, lane list included.
    if (view == view_) return;
    view_ = view;
    for (WaveFileRow* row : rows_) row->setView(view_, rowHeight_);
}

void WaveFileRows::setRowHeight(double height) {
    // Limited before the comparison: at height 30 a drag to 20 gives 30 again, so the setting is
    // not written and the rows are not laid out anew.
    const double kept = std::clamp(height, WaveRowEdits::minRowHeight, WaveRowEdits::maxRowHeight);
    if (kept == rowHeight_) return;
    rowHeight_ = kept;
    model_.settings().setWaveRowH(rowHeight_);
    // The rows are told directly, since `setView` would return early on an unchanged view.
    for (WaveFileRow* row : rows_) row->setView(view_, rowHeight_);
    model_.touched(TimelineViewModel::Change::waves);
}

void WaveFileRows::refresh() {
    std::vector<UUID> unplaced;
    for (const AudioWave& wave : model_.levels().audioWaves) {
        if (!wave.lane) unplaced.push_back(wave.id);
    }
    // Rows that go show the model too: a focused field must not hand back a stale start.
    std::vector<UUID> shown;
    for (WaveFileRow* row : rows_) {
        row->refresh();
        shown.push_back(row->wave());
    }
    // Order counts: the same ids in another order also build the rows again.
    if (shown == unplaced) return;
    // The list of rows changed: built again, rules included. A row may be inside its own drag
    // or menu, which delivers this change: it goes once that has returned.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, because `deleteLater` leaves the widget alive until control is back
            // in the event loop.
            widget->hide();
            widget->deleteLater();
        }
        // `takeAt` hands the layout item to the caller; deleting it does not delete its widget.
        delete item;
    }
    // The old pointers must go now: the widgets behind them are deleted later, and `row` and
    // `setView` would still reach them.
    rows_.clear();
    for (const UUID& id : unplaced) {
        auto* row = new WaveFileRow(model_, id);
        row->setView(view_, rowHeight_);
        connect(row, &WaveFileRow::rowHeightDragged, this, &WaveFileRows::setRowHeight);
        // Adding the row to the layout also makes this widget its parent, which then owns it.
        column_->addWidget(row);
        column_->addWidget(horizontalRule());
        rows_.push_back(row);
    }
    setVisible(!rows_.empty());
}

}  // namespace tickwell
