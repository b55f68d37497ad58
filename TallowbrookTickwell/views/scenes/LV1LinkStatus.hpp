#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class ScenesAndConsole;
class StatusLine;

// Where the network link to the console stands, in one coloured line, and while no console can
// be reached, what the link needs. Empty when there is nothing to say. Main thread.
class LV1LinkStatus : public QWidget {
    Q_OBJECT

public:
    explicit LV1LinkStatus(ScenesAndConsole& scenes, QWidget* parent = nullptr);

    StatusLine& status() { return *status_; }
    QLabel& hint() { return *hint_; }

private:
    void refresh();

    ScenesAndConsole& scenes_;
    StatusLine* status_;
    QLabel* hint_;
};

}  // namespace tickwell
