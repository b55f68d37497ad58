/*
 * Only the mark that finds the mask empty queues a report; the mask is cleared before the handler
 * runs, so a mark made inside it queues another.
 */
#include "platform/CoalescedChanges.hpp"

#include <QObject>
#include <utility>

namespace tickwell {

CoalescedChanges::CoalescedChanges(QObject& owner, Report report) : owner_(owner), report_(std::move(report)) {}

void CoalescedChanges::mark(unsigned groups) {
    const bool scheduled = pending_ != 0;
    pending_ |= groups;
    if (scheduled || pending_ == 0) return;
    QMetaObject::invokeMethod(
        &owner_, [this] { report_(std::exchange(pending_, 0u)); }, Qt::QueuedConnection);
}

}  // namespace tickwell
