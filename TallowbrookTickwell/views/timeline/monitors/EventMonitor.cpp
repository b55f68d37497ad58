#include "views/timeline/monitors/EventMonitor.hpp"

#include <QCoreApplication>
#include <QWindow>
#include <algorithm>

namespace tickwell {

namespace {

// Events of the types sought, at their window: a key or wheel event that a window passes on to
// its widgets reaches the application's filters again for each widget, and must count once.
class WindowEventFilter final : public QObject {
public:
    WindowEventFilter(std::vector<QEvent::Type> types, EventMonitor::Handler handler)
        : types_(std::move(types)), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType()) return false;
        if (std::find(types_.begin(), types_.end(), event->type()) == types_.end()) return false;
        return handler_(*static_cast<QWindow*>(watched), *event);
    }

private:
    std::vector<QEvent::Type> types_;
    EventMonitor::Handler handler_;
};

}  // namespace

EventMonitor::~EventMonitor() { remove(); }

void EventMonitor::install(std::vector<QEvent::Type> types, Handler handler) {
    remove();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    filter_ = std::make_unique<WindowEventFilter>(std::move(types), std::move(handler));
    app->installEventFilter(filter_.get());
}

void EventMonitor::remove() {
    if (!filter_) return;
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
    filter_.reset();
}

}  // namespace tickwell
