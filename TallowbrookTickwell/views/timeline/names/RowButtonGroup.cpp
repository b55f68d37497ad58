/*
 * Builds the buttons of one timeline row in the constructor, from the state the row's model has at
 * that moment. Clicks on R, W and HAND go on to RowButtons with the row's track, while the first
 * button opens the send picker or asks the menus to remove the row. The group does not listen for
 * later changes, so the lit states stay as built.
 */
#include "views/timeline/names/RowButtonGroup.hpp"

#include <QHBoxLayout>

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimelineButton.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/menus/SubRowRemoveButton.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/names/HandBadge.hpp"
#include "views/timeline/names/LanesBadge.hpp"
#include "views/timeline/names/RowButtons.hpp"

namespace tickwell {

RowButtonGroup::RowButtonGroup(const NameRowModel& model, TimelineModel& timeline, TimelineMenus& menus,
                               std::function<void(const FaderTrack&, QWidget& badge)> openPicker, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Copied, since the click handlers run long after the constructor, when the object behind
    // `model` may be gone.
    const FaderTrack track = model.band.track;
    if (model.channelRow()) {
        badge_ = new LanesBadge(model.badge, {});
        // An empty `openPicker` is allowed; the badge then does nothing when clicked.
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
    // The handlers read the selection through this pointer when clicked, so lanes selected after
    // the group was built count too. The timeline model and the menus must outlive the group.
    TimelineModel* t = &timeline;
    // Adds to the end of the layout, so the order of the calls is the order on screen.
    const auto rw = [row](const QString& letter, bool on, const QColor& color, const std::string& help,
                          std::function<void()> click) {
        auto* button = new RWButton(letter, color, std::move(click));
        button->setOn(on);
        button->setToolTip(QString::fromStdString(help));
        row->addWidget(button, 0, Qt::AlignVCenter);
    };
    rw(QStringLiteral("R"), model.reads, Palette::green, RowButtons::readHelp(),
       [t, track] { RowButtons::clickRead(*t, track, t->state().selection.selectedLanes); });
    rw(QStringLiteral("W"), model.writes, Palette::red, RowButtons::writeHelp(),
       [t, track] { RowButtons::clickWrite(*t, track, t->state().selection.selectedLanes); });
    if (model.hand) {
        row->addWidget(new HandBadge([t, track] { RowButtons::clickHand(*t, track, t->state().selection.selectedLanes); }),
                       0, Qt::AlignVCenter);
    }
}

}  // namespace tickwell
