#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>

namespace tickwell::testkit {

// Runs the calling thread's Qt event loop until `condition` holds; false when `timeout` passed
// first.
template <class Condition>
bool spinUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Delivers posted events (the main queue's work) until `condition` holds, and nothing else: no
// timer fires meanwhile. False when `timeout` passed first.
template <class Condition>
bool postedEventsUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for every event already posted, then returns.
inline void drainEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace tickwell::testkit
