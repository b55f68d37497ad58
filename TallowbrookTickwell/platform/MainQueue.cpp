#include "platform/MainQueue.hpp"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace tickwell::MainQueue {

void async(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

void asyncAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    // A timer needs the event loop of its thread, so it is started on the main thread.
    async([delay, task = std::move(task)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
    });
}

bool isCurrent() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

}  // namespace tickwell::MainQueue
