/*
 * Lays out the tab's cards and moves panel inside one replaceable content widget and ties them to
 * the controller's change signal. A language switch builds that content again and reopens the fade
 * sheet if it was up. A change of the scene link's phase to connected, and each showing of the tab
 * that the window system did not cause, start reads from the console.
 */
#include "views/faders/FadersTab.hpp"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/faders/AutomationCard.hpp"
#include "views/faders/FaderClockCard.hpp"
#include "views/faders/FaderMovesPanel.hpp"
#include "views/faders/SceneFadeView.hpp"

namespace tickwell {

namespace {

constexpr int padding = 16;
constexpr int spacing = 12;

}  // namespace

// `linkPhase_` starts from the phase at construction, so a link that is already up does not count
// as a new connection; the first showing does the reading then.
FadersTab::FadersTab(Controller& controller, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      estonian_(isEstonian()),
      linkPhase_(controller.scenes().consoleState().lv1State.phase) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        // Other preferences share this group, so the language is compared first; without that, any
        // preference change would throw away the cards and what is being edited in them.
        if (groups.testFlag(Controller::Group::preferences) && isEstonian() != estonian_) {
            estonian_ = isEstonian();
            build();
            if (SceneFadeView* open = sceneFade_) {
                // Cleared before closing because WA_DeleteOnClose deletes the sheet later, from
                // the event loop. The pointer would still be set, and `openSceneFade` would return
                // without making the new sheet.
                sceneFade_ = nullptr;
                open->close();
                openSceneFade();
            }
        }
        if (!groups.testFlag(Controller::Group::console)) return;
        const LV1LinkState::Phase phase = c_.scenes().consoleState().lv1State.phase;
        // Console changes that leave the phase alone stop here, so one connection causes one
        // reread.
        if (phase == linkPhase_) return;
        linkPhase_ = phase;
        if (phase == LV1LinkState::Phase::connected) c_.faderAutomation().rereadConsoleAfterConnect();
    });
}

// Replaces the cards and the panel, so references taken earlier from `automationCard`, `clockCard`
// or `movesPanel` are no longer valid after a language switch.
void FadersTab::build() {
    auto* content = new QWidget;
    automation_ = new AutomationCard(c_.faderAutomation(), c_.scenes().consoleState());
    clock_ = new FaderClockCard(c_.faderAutomation(), c_.inputsOutputs(), c_.scenes().sceneRecallState(), c_.liveClock());
    moves_ = new FaderMovesPanel(c_);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(spacing);
    cards->addWidget(automation_, 1);
    cards->addWidget(clock_);

    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addLayout(cards);
    stack->addWidget(moves_, 1);
    connect(moves_, &FaderMovesPanel::sceneFadeRequested, this, &FadersTab::openSceneFade);

    if (content_) {
        // `replaceWidget` hands back the old layout item, which the caller must delete; the old
        // widget itself stays alive until the next line, which takes its cards with it.
        delete layout()->replaceWidget(content_, content);
        delete content_;
    } else {
        layout()->addWidget(content);
    }
    content_ = content;
}

SceneFadeView* FadersTab::sceneFade() const { return sceneFade_; }

void FadersTab::openSceneFade() {
    // `sceneFade_` is a QPointer and turns null when the closed sheet is deleted, which lets the
    // next request open a new one.
    if (sceneFade_) return;
    sceneFade_ = new SceneFadeView(c_.faderAutomation(), c_.scenes().consoleState(), c_.rowCommits(), c_.prompts(), this);
    sceneFade_->setAttribute(Qt::WA_DeleteOnClose);
    sceneFade_->open();
}

void FadersTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window that comes back from being minimised shows the tab again, but not anew.
    if (event->spontaneous()) return;
    c_.faderAutomation().readConsoleNames(false);
    c_.faderAutomation().readConsoleValues(false, c_.automationState().faderSetup.rows);
}

}  // namespace tickwell
