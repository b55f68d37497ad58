/*
 * Stores the newest snapshot and marks a change only when it differs from the one held, so equal
 * snapshots emit nothing.
 */
#include "audio/LiveStats.hpp"

#include "platform/MainQueue.hpp"

namespace tickwell {

LiveStats::LiveStats(QObject* parent) : QObject(parent), changes_(*this, [this](unsigned) { Q_EMIT changed(); }) {}

void LiveStats::setSnapshot(const EngineSnapshot& snapshot) {
    MainQueue::assertMainThread();
    if (snapshot_ == snapshot) return;
    snapshot_ = snapshot;
    changes_.mark(1);
}

}  // namespace tickwell
