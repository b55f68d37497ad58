/*
 * Posts tasks as queued calls to the event loop of the application object, and tells whether the
 * caller is on that object's thread. The delayed form goes through the plain one, and that through
 * the one with a context, so all three share one hand-off to ThreadSanitizer.
 */
#include "platform/MainQueue.hpp"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "platform/ThreadSanitizer.hpp"

namespace tickwell::MainQueue {

namespace {
ThreadSanitizer::HandOff eventQueue;
}  // namespace

void async(QObject& context, std::function<void()> task) {
    const ThreadSanitizer::HandOff::Sending sending(eventQueue);
    const ThreadSanitizer::InsideLibrary posting;
    QMetaObject::invokeMethod(
        &context,
        [task = std::move(task)] {
            eventQueue.received();
            task();
        },
        Qt::QueuedConnection);
}

void async(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance()) async(*app, std::move(task));
}

void asyncAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    // A timer needs the event loop of its thread, so it is started on the main thread.
    async([delay, task = std::move(task)]() mutable {
        // The delay counts from here, not from the call: 50 ms asked for while the loop is busy
        // for 20 ms end about 70 ms after it.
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
