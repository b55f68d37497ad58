#pragma once

#include "views/common/ChoiceBox.hpp"

namespace tickwell {

class Controller;

// The network adapter picker of the "Scene output" card: "Automatic", a chosen adapter that is
// unplugged as "(not connected)", then the usable adapters. It has the Controller read the
// adapters again each time it comes on screen, and is locked while scenes are armed or fader
// automation runs. Main thread.
class AdapterPicker : public ChoiceBox {
    Q_OBJECT

public:
    explicit AdapterPicker(Controller& controller, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    Controller& c_;
};

}  // namespace tickwell
