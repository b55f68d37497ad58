/*
 * Stacks the tab's sections in one column and decides which banners are shown. A change of recall,
 * console, show or preferences leads to refreshBanners, which reads the scheduler's state afresh
 * and then shows, fills or hides the three banners. No earlier banner state is kept, so the order
 * of the changes does not matter. A resize passes the tab's new width on to the clock's font size.
 */
#include "views/scenes/ScenesView.hpp"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "views/scenes/CatchUpBanner.hpp"
#include "views/scenes/DelayBanner.hpp"
#include "views/scenes/SceneClockPanel.hpp"
#include "views/scenes/SceneOutputCard.hpp"
#include "views/scenes/SceneTableCard.hpp"
#include "views/scenes/ScenesLayout.hpp"
#include "views/scenes/SessionBanner.hpp"

namespace tickwell {

ScenesView::ScenesView(Controller& controller, QWidget* parent)
    : QWidget(parent),
      scenes_(controller.scenes()),
      clock_(new SceneClockPanel(scenes_, controller.inputsOutputs())),
      output_(new SceneOutputCard(scenes_, controller.inputsOutputs(), controller.prompts(), controller.automationState())),
      session_(new SessionBanner(scenes_)),
      delay_(new DelayBanner(scenes_)),
      catchUp_(new CatchUpBanner(scenes_)),
      table_(new SceneTableCard(tableAreas(controller))) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    using namespace ScenesLayout;
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(spacing);
    header->addWidget(clock_, 1);
    header->addWidget(output_, 0, Qt::AlignTop);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addLayout(header);
    stack->addWidget(session_);
    stack->addWidget(delay_);
    stack->addWidget(catchUp_);
    // A hidden banner takes neither height nor spacing in a box layout, so this stretch lets the
    // table's card move up into its place.
    stack->addWidget(table_, 1);

    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::sceneRecall | G::sceneRecallStatus | G::console | G::show | G::preferences)) refreshBanners();
    });
    // The signal tells only of later changes, so the state found at construction needs a pass of
    // its own.
    refreshBanners();
}

SceneTable::Areas ScenesView::tableAreas(Controller& controller) {
    return {.scenes = controller.scenes(),
            .io = controller.inputsOutputs(),
            .showFiles = controller.showFiles(),
            .rowCommits = controller.rowCommits(),
            .prompts = controller.prompts(),
            .viewSettings = controller.viewSettings()};
}

SceneTable& ScenesView::table() { return table_->table(); }

void ScenesView::refreshBanners() {
    const SceneRecallState& recall = scenes_.sceneRecallState();
    const SchedulerStatus& status = scenes_.sceneRecallStatus().sceneStatus;
    session_->refresh();
    session_->setVisible(scenes_.showsSessionMismatch());
    // Both optionals are read below, so both must be set. Disarming the scenes hides the banner
    // even while the status still holds a pending recall.
    if (recall.scenesArmed && status.pending && status.pendingDue) {
        delay_->present(*status.pending, *status.pendingDue);
    } else {
        delay_->setVisible(false);
    }
    if (recall.scenesArmed && status.catchUp) {
        catchUp_->present(*status.catchUp);
    } else {
        catchUp_->setVisible(false);
    }
}

void ScenesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A tab 1000 wide leaves 1000 - 32 - 12 - 380 - 28 = 548 for the clock, and 548 / 6.7 gives a
    // size of about 81.8.
    clock_->setClockSize(ScenesLayout::clockSize(event->size().width()));
}

}  // namespace tickwell
