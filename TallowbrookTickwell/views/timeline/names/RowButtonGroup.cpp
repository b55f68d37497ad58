#include "views/timeline/names/RowButtonGroup.hpp"

#include <QHBoxLayout>

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/menus/SubRowRemoveButton.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/names/HandBadge.hpp"
#include "views/timeline/names/LanesBadge.hpp"
#include "views/timeline/names/RWButton.hpp"
#include "views/timeline/names/RowButtons.hpp"

namespace tickwell {

RowButtonGroup::RowButtonGroup(const NameRowModel& model, TimelineContext& context, TimelineMenus& menus,
                               std::function<void(const FaderTrack&, QWidget& badge)> openPicker, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const FaderTrack track = model.band.track;
    if (model.channelRow()) {
        badge_ = new LanesBadge(model.badge, {});
        connect(badge_, &QAbstractButton::clicked, this, [this, track, open = std::move(openPicker)] {
            if (open) open(track, *badge_);
        });
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    } else {
        const QString help = localized(
            QStringLiteral("Remove this send row. Its automation stays but does not play until you bring it back."),
            QStringLiteral("Eemalda see sendi rida. Automaatika jääb alles, aga ei mängi, kuni rea tagasi tood."));
        row->addWidget(new SubRowRemoveButton(SubRowRemoveButton::sendRowHeight, help,
                                              [&menus, track] { menus.rowActions().removeSendRow(track); }),
                       0, Qt::AlignVCenter);
    }
    TimelineContext* c = &context;
    row->addWidget(new RWButton(QStringLiteral("R"), model.reads, Palette::green, QString::fromStdString(RowButtons::readHelp()),
                                [c, track] { RowButtons::clickRead(c->controller, track, c->state.selectedLanes); }),
                   0, Qt::AlignVCenter);
    row->addWidget(new RWButton(QStringLiteral("W"), model.writes, Palette::red, QString::fromStdString(RowButtons::writeHelp()),
                                [c, track] { RowButtons::clickWrite(c->controller, track, c->state.selectedLanes); }),
                   0, Qt::AlignVCenter);
    if (model.hand) {
        row->addWidget(new HandBadge([c, track] { RowButtons::clickHand(c->controller, track, c->state.selectedLanes); }),
                       0, Qt::AlignVCenter);
    }
}

}  // namespace tickwell
