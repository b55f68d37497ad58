/*
 * Builds the four cards of the tab and lays them out; it holds no state of its own and handles no
 * signals. Each card gets just the parts of the controller it reads or writes, and keeps itself up
 * to date from them.
 */
#include "views/clock/ClockTab.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/controller/Controller.hpp"
#include "views/clock/ClockCard.hpp"
#include "views/clock/InputCard.hpp"
#include "views/clock/LevelCard.hpp"
#include "views/clock/ReadCard.hpp"

namespace tickwell {

namespace {

constexpr int padding = 16;
constexpr int spacing = 12;

}  // namespace

ClockTab::ClockTab(Controller& controller, QWidget* parent)
    : QWidget(parent),
      clock_(new ClockCard(controller.inputsOutputs(), controller.scenes(), controller.liveClock())),
      input_(new InputCard(controller.inputsOutputs())),
      level_(new LevelCard(controller.inputsOutputs(), controller.liveStats())),
      read_(new ReadCard(controller.inputsOutputs(), controller.liveStats())) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addWidget(input_, 1);
    row->addWidget(level_, 1);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(clock_);
    // The card row and the read card have equal stretch and share the height that the clock card,
    // with none, leaves over.
    stack->addLayout(row, 1);
    stack->addWidget(read_, 1);
}

}  // namespace tickwell
