#include "views/timeline/EmptyTimelineHint.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

EmptyTimelineHint::EmptyTimelineHint(FaderTimelineView& view, QWidget* parent)
    : QWidget(parent), view_(view), text_(Labels::make(Fonts::text(13), Palette::dim)), button_(new AddFaderButton(view)) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    // One line across the whole timeline, centred: a wrapped label placed at its own width gets
    // the height of one line only, and a label as wide as its text would hold the timeline that
    // wide.
    text_->setAlignment(Qt::AlignCenter);
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(text_);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    const auto refresh = [this] { Labels::setText(*text_, TimelineTexts::emptyHint(view_.state().drawMode)); };
    connect(&view_, &FaderTimelineView::viewChanged, this, [refresh](FaderTimelineView::Changes what) {
        if (what.testFlag(FaderTimelineView::Change::tools)) refresh();
    });
    refresh();
}

}  // namespace tickwell
