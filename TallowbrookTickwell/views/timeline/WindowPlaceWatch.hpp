#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace tickwell {

// Tells when a widget's rectangle in its window may have changed: the widget was shown or
// resized, or it or any widget it sits in was moved or given another parent. A bar appearing
// above a tab moves the tab's content, not the widgets inside it, so the widget's own move
// events miss it. It outlives none of the widgets it watches. Main thread.
class WindowPlaceWatch : public QObject {
public:
    WindowPlaceWatch(QWidget& widget, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the widget and every widget up to its window, as they are now.
    void watchChain();

    QWidget& widget_;
    std::function<void()> changed_;
    std::vector<QPointer<QWidget>> chain_;
};

}  // namespace tickwell
