/*
 * Turns the state of the console link into a status line with a hint beneath it. A relevant change
 * signal from ScenesAndConsole leads to refresh(), which gathers the facts into one struct, lets
 * ConsoleTexts pick the wording and then sets the visibility of both parts and of the widget
 * itself. Nothing is kept between refreshes, so each one works from the current state alone.
 */
#include "views/scenes/LV1LinkStatus.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusLine.hpp"
#include "views/scenes/ConsoleTexts.hpp"

namespace tickwell {

LV1LinkStatus::LV1LinkStatus(ScenesAndConsole& scenes, QWidget* parent)
    : QWidget(parent),
      scenes_(scenes),
      status_(new StatusLine(12, QFont::Normal, 6)),
      hint_(Labels::make(Fonts::text(11), Palette::dim)) {
    status_->label().setWordWrap(true);
    hint_->setWordWrap(true);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(status_);
    stack->addWidget(hint_);
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::console | G::sceneRecall | G::preferences)) refresh();
    });
    refresh();
}

void LV1LinkStatus::refresh() {
    const ConsoleState& console = scenes_.consoleState();
    const LV1LinkState& link = console.lv1State;
    // A scene list that is not there counts as 0 scenes, the same as an empty one. The adapter is
    // lv1InterfaceName() if it has a value, else the console state's lv1Interface, else an empty
    // string.
    const ConsoleTexts::LinkFacts facts{
        .consoleChosen = console.lv1ConsoleID.has_value(),
        .phase = link.phase,
        .sceneCount = link.scenes ? static_cast<int>(link.scenes->size()) : 0,
        .currentName = link.currentName,
        .consolesFound = static_cast<int>(console.lv1Consoles.size()),
        .networkDestination = scenes_.sceneRecallState().sceneDestination == SceneRecallState::networkDestination,
        .adapterMissing = scenes_.lv1InterfaceMissing(),
        .adapter = QString::fromStdString(scenes_.lv1InterfaceName().value_or(console.lv1Interface.value_or(std::string()))),
    };
    const std::optional<StatusPair> status = ConsoleTexts::linkStatus(facts);
    if (status) status_->setStatus(*status);
    Labels::setText(*hint_, ConsoleTexts::linkHint());
    hint_->setVisible(status && ConsoleTexts::linkNeedsHint(facts));
    status_->setVisible(status.has_value());
    // The widget sets its own visibility, so a hide() from its owner lasts only until the next
    // refresh that has a status.
    setVisible(status.has_value());
}

}  // namespace tickwell
