#pragma once

#include <QWidget>

#include "views/scenes/SceneTable.hpp"

namespace tickwell {

class CatchUpBanner;
class Controller;
class DelayBanner;
class SceneClockPanel;
class SceneOutputCard;
class SceneTableCard;
class ScenesAndConsole;
class SessionBanner;

// The Scenes tab: the scene clock panel beside the "Scene output" card, the live banners under
// them while the scheduler has something to say (another session open on the console, a recall
// waiting for its delay, a scene to catch up), and the scene table's card filling the rest. The
// header clock grows with the tab's width. It builds its parts from the Controller's areas. Main thread.
class ScenesView : public QWidget {
    Q_OBJECT

public:
    explicit ScenesView(Controller& controller, QWidget* parent = nullptr);

    // What the scene table takes of the Controller's areas.
    static SceneTable::Areas tableAreas(Controller& controller);

    SceneClockPanel& clockPanel() { return *clock_; }
    SceneOutputCard& outputCard() { return *output_; }
    SessionBanner& sessionBanner() { return *session_; }
    DelayBanner& delayBanner() { return *delay_; }
    CatchUpBanner& catchUpBanner() { return *catchUp_; }
    SceneTableCard& tableCard() { return *table_; }
    SceneTable& table();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBanners();

    ScenesAndConsole& scenes_;
    SceneClockPanel* clock_;
    SceneOutputCard* output_;
    SessionBanner* session_;
    DelayBanner* delay_;
    CatchUpBanner* catchUp_;
    SceneTableCard* table_;
};

}  // namespace tickwell
