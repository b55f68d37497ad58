#pragma once

#include <QWidget>

namespace tickwell {

class BoxButton;
class ChoiceBox;
class Controller;

// The console picker of the "Scene output" card, with the button that gives the chosen console
// a nickname of this program's own (asked through the Controller's prompts). A console that is
// chosen but not on the network stays shown as "(not found)". Main thread.
class ConsoleRow : public QWidget {
    Q_OBJECT

public:
    explicit ConsoleRow(Controller& controller, QWidget* parent = nullptr);

    ChoiceBox& picker() { return *picker_; }
    BoxButton& nameButton() { return *name_; }
    // Asks for the chosen console's nickname and stores the answer; nothing when the console is
    // not on the network.
    void askNickname();

private:
    void refresh();

    Controller& c_;
    ChoiceBox* picker_;
    BoxButton* name_;
};

}  // namespace tickwell
