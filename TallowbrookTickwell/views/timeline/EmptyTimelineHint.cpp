#include "views/timeline/EmptyTimelineHint.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

EmptyTimelineHint::EmptyTimelineHint(TimelineModel& model, QWidget* parent)
    : QWidget(parent), model_(model), text_(Labels::make(Fonts::text(13), Palette::dim)), button_(new AddFaderButton(model)) {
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
    const auto refresh = [this] { Labels::setText(*text_, TimelineTexts::emptyHint(model_.state().tools.drawMode)); };
    connect(&model_, &TimelineViewModel::changed, this, [refresh](TimelineViewModel::Changes what) {
        if (what.testFlag(TimelineViewModel::Change::tools)) refresh();
    });
    refresh();
}

}  // namespace tickwell
