/*
 * Keeps the wish to show the help in step with the popup: a press flips showSetup_ and passes it
 * on, and the popup's closed signal resets it when something else closed the help.
 */
#include "views/scenes/LV1SetupButton.hpp"

#include "views/scenes/LV1SetupPopover.hpp"

namespace tickwell {

LV1SetupButton::LV1SetupButton(UserDefaults& settings, QWidget* parent)
    : BoxButton(QStringLiteral("LV1 setup"), [this] { toggleSetupPopover(); }, parent),
      popover_(new LV1SetupPopover(*this, settings)) {
    connect(popover_, &LV1SetupPopover::closed, this, [this] { showSetup_ = false; });
}

void LV1SetupButton::toggleSetupPopover() {
    if (!LV1SetupPopover::mayToggle(LV1SetupPopover::Clock::now(), LV1SetupPopover::lastClosed())) return;
    showSetup_ = !showSetup_;
    popover_->setShown(showSetup_);
}

}  // namespace tickwell
