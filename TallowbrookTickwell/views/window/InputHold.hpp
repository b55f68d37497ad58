#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tickwell {

// Holds back the engineer's input to one widget and everything in it while a show is being read:
// clicks, keys, the wheel, context menus and drops are dropped there, so that no edit goes into a
// show about to be replaced or not yet in place. Everything else goes on: the widget repaints and
// shows the progress, and what lies outside it (the window's menu bar, whose show commands wait
// by themselves, and its close button) still answers, so the program can be quit. An event
// filter of the application, installed while held and before any other (it runs first). Main
// thread.
class InputHold : public QObject {
    Q_OBJECT

public:
    explicit InputHold(QWidget& held, QObject* parent = nullptr);
    ~InputHold() override;

    void setHeld(bool held);
    bool held() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    bool held_ = false;
};

}  // namespace tickwell
