#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace tickwell {

class CommitField;
class FaderAutomation;
class Prompts;
class RowCommits;

// One scene of the scene fade sheet: its number and name, how many chosen faders move at it, and
// its own fade time (empty: the default time, shown as the placeholder). Main thread.
class SceneFadeRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int movesWidth = 70;
    static constexpr int timeWidth = 90;

    // The scene at `position` of the setup's scenes, named `name`.
    SceneFadeRow(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, std::size_t position, const std::string& name, QWidget* parent = nullptr);

    // The setup changed: the moves count, the time and its placeholder follow.
    void refresh();

    QLabel& title() { return *title_; }
    QLabel& moves() { return *moves_; }
    CommitField& time() { return *time_; }

private:
    FaderAutomation& faders_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    std::size_t position_;
    std::string name_;
    QLabel* title_;
    QLabel* moves_;
    CommitField* time_;
};

}  // namespace tickwell
