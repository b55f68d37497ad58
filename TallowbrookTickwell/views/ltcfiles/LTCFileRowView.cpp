/*
 * Lays out one table row and fills it from the maker. The constructor builds the three cells, the
 * status and the remove button once, and each `refresh()` then looks the row up by its id, so the
 * view keeps no copy of the row's values. The cells write edits to the maker themselves; what
 * passes through here is the way back: text, red outlines, enabled state and status. The remove
 * button only emits `removed`, and the owner of the rows acts on it.
 */
#include "views/ltcfiles/LTCFileRowView.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "ltcfile/LTCFile.hpp"
#include "time/Timecode.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusDot.hpp"
#include "views/common/TextColor.hpp"
#include "views/ltcfiles/LTCFileCell.hpp"
#include "views/ltcfiles/LTCFileTableLayout.hpp"
#include "views/ltcfiles/LTCFileTexts.hpp"

namespace tickwell {

using Column = LTCFileMaker::Column;

LTCFileRowView::LTCFileRowView(LTCFileMaker& maker, UUID id, QWidget* parent)
    : QWidget(parent),
      m_(maker),
      id_(id),
      name_(new LTCFileCell(maker, id, Column::name)),
      start_(new LTCFileCell(maker, id, Column::start)),
      length_(new LTCFileCell(maker, id, Column::length)),
      dot_(new StatusDot(Palette::green)),
      status_(Labels::make(Fonts::text(12))),
      remove_(new BoxButton(QStringLiteral("\u2715"), [this] { Q_EMIT removed(id_); })) {
    // The stretches on both sides keep dot and text centred as a pair; when the dot is hidden the
    // text is centred alone.
    auto* status = new QWidget;
    status->setFixedSize(LTCFileTableLayout::statusWidth, 28);
    auto* statusLine = new QHBoxLayout(status);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(5);
    statusLine->addStretch(1);
    statusLine->addWidget(dot_);
    statusLine->addWidget(status_);
    statusLine->addStretch(1);

    start_->setFixedWidth(LTCFileTableLayout::startWidth);
    length_->setFixedWidth(LTCFileTableLayout::lengthWidth);
    remove_->setFixedWidth(LTCFileTableLayout::removeWidth);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(LTCFileTableLayout::gap);
    // Only Name has a stretch factor, so it takes the width the fixed columns leave.
    line->addWidget(name_, 1);
    line->addWidget(start_);
    line->addWidget(length_);
    line->addWidget(status);
    line->addWidget(remove_);
}

LTCFileCell& LTCFileRowView::cell(Column column) const {
    switch (column) {
        case Column::name: return *name_;
        case Column::start: return *start_;
        // Length leaves the switch for the final return, so there is a cell to return on every
        // path.
        case Column::length: break;
    }
    return *length_;
}

void LTCFileRowView::refresh(const std::set<UUID>& overlapping) {
    const auto row = std::find_if(m_.rows().begin(), m_.rows().end(), [&](const LTCFileRow& r) { return r.id == id_; });
    // A row that has left the list keeps what it last showed.
    if (row == m_.rows().end()) return;
    const bool running = m_.running();
    for (LTCFileCell* cell : {name_, start_, length_}) {
        cell->refresh();
        // Nothing in the row can be edited or removed while the maker runs.
        cell->setEnabled(!running);
    }
    remove_->setEnabled(!running);

    const std::optional<Timecode> start = Timecode::parse(row->start);
    // Three things outline Start in red: text that does not parse, a time code not valid at the
    // maker's current rate, and an overlap. A change of rate alone can therefore turn it red.
    start_->setInvalid(!start || !LTCFile::isValid(*start, m_.rate()) || overlapping.contains(id_));
    length_->setInvalid(!m_.lengthFits(*row));

    const auto result = m_.results().find(id_);
    const LTCFileMaker::Status* status = result == m_.results().end() ? nullptr : &result->second;
    Labels::setText(*status_, LTCFileTexts::status(status));
    const bool working = status != nullptr && status->kind == LTCFileMaker::Status::Kind::working;
    // The dot stands for a finished result only: green for ok, red for failed. While working it is
    // hidden and the text is dimmed instead.
    dot_->setVisible(status != nullptr && !working);
    if (status != nullptr) dot_->setColor(status->kind == LTCFileMaker::Status::Kind::ok ? Palette::green : Palette::red);
    setStyledTextColor(*status_, working ? Palette::dim : Palette::text);
}

}  // namespace tickwell
