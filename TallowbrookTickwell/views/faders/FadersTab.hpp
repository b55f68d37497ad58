#pragma once

#include <QPointer>
#include <QWidget>

#include "console/LV1LinkState.hpp"

namespace tickwell {

class AutomationCard;
class Controller;
class FaderClockCard;
class FaderMovesPanel;
class SceneFadeView;

// The Faders tab: the automation card and the clock card side by side above the panel of fader
// moves, in the language in use. Each time the tab is shown, and each time the scene link connects, it asks the console
// for its strip names and levels. It opens the scene fade sheet over the window. Main thread.
class FadersTab : public QWidget {
    Q_OBJECT

public:
    explicit FadersTab(Controller& controller, QWidget* parent = nullptr);

    AutomationCard& automationCard() { return *automation_; }
    FaderClockCard& clockCard() { return *clock_; }
    FaderMovesPanel& movesPanel() { return *moves_; }

    // Opens the scene fade sheet, window-modal; the open sheet while it is shown.
    void openSceneFade();
    SceneFadeView* sceneFade() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes the cards and the panel in the language in use; a language switch makes them anew.
    void build();

    Controller& c_;
    bool estonian_;
    QWidget* content_ = nullptr;
    AutomationCard* automation_ = nullptr;
    FaderClockCard* clock_ = nullptr;
    FaderMovesPanel* moves_ = nullptr;
    QPointer<SceneFadeView> sceneFade_;
    LV1LinkState::Phase linkPhase_;
};

}  // namespace tickwell
