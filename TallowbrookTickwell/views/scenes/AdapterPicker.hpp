#pragma once

#include "views/common/ChoiceBox.hpp"

namespace tickwell {

struct AutomationState;
class ScenesAndConsole;

// The network adapter picker of the "Scene output" card: "Automatic", a chosen adapter that is
// unplugged as "(not connected)", then the usable adapters. It has the area read the
// adapters again each time it comes on screen, and is locked while scenes are armed or fader
// automation runs. Main thread.
class AdapterPicker : public ChoiceBox {
    Q_OBJECT

public:
    AdapterPicker(ScenesAndConsole& scenes, const AutomationState& automation, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ScenesAndConsole& scenes_;
    const AutomationState& automation_;
};

}  // namespace tickwell
