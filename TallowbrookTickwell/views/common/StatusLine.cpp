/*
 * Lays a dot and a label side by side and hands each half of a `StatusPair` to its widget. The dot
 * is grey until the first `setStatus()`.
 */
#include "views/common/StatusLine.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusDot.hpp"

namespace tickwell {

StatusLine::StatusLine(int points, QFont::Weight weight, int spacing, QWidget* parent)
    : QWidget(parent), dot_(new StatusDot(Palette::grey)), label_(Labels::make(Fonts::text(points, weight))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
}

void StatusLine::setStatus(const StatusPair& status) {
    dot_->setColor(status.color);
    Labels::setText(*label_, status.text);
}

// Read back from the two widgets, which hold the only copy of the status.
StatusPair StatusLine::status() const { return {label_->text(), dot_->color()}; }

}  // namespace tickwell
