#pragma once

#include <QWidget>

namespace tickwell {

class BoxButton;
class ChoiceBox;
class Prompts;
class ScenesAndConsole;

// The console picker of the "Scene output" card, with the button that gives the chosen console
// a nickname of this program's own (asked through the prompts). A console that is
// chosen but not on the network stays shown as "(not found)". Main thread.
class ConsoleRow : public QWidget {
    Q_OBJECT

public:
    ConsoleRow(ScenesAndConsole& scenes, Prompts& prompts, QWidget* parent = nullptr);

    ChoiceBox& picker() { return *picker_; }
    BoxButton& nameButton() { return *name_; }
    // Asks for the chosen console's nickname and stores the answer; nothing when the console is
    // not on the network.
    void askNickname();

private:
    void refresh();

    ScenesAndConsole& scenes_;
    Prompts& prompts_;
    ChoiceBox* picker_;
    BoxButton* name_;
};

}  // namespace tickwell
