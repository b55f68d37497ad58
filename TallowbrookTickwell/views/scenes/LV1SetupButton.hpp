#pragma once

#include "views/common/BoxButton.hpp"

namespace tickwell {

class LV1SetupPopover;
class UserDefaults;

// The "LV1 setup" button: a press opens the setup help in a popup under it, or closes it. A
// press within half a second of a close does nothing: it is the click that closed the popup.
// Main thread.
class LV1SetupButton : public BoxButton {
    Q_OBJECT

public:
    explicit LV1SetupButton(UserDefaults& settings, QWidget* parent = nullptr);

    // Whether the help is meant to be shown.
    bool showSetup() const { return showSetup_; }
    LV1SetupPopover& popover() { return *popover_; }
    void toggleSetupPopover();

private:
    bool showSetup_ = false;
    LV1SetupPopover* popover_;
};

}  // namespace tickwell
