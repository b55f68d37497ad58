#pragma once

#include <QObject>

#include "platform/CoalescedChanges.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

// What the level, quality and counter displays show: the engine's snapshot, refreshed at a
// slower pace than the clock. Main thread only; `changed` comes once per event-loop turn.
class LiveStats : public QObject {
    Q_OBJECT

public:
    explicit LiveStats(QObject* parent = nullptr);

    const EngineSnapshot& snapshot() const { return snapshot_; }
    void setSnapshot(const EngineSnapshot& snapshot);

Q_SIGNALS:
    void changed();

private:
    EngineSnapshot snapshot_;
    CoalescedChanges changes_;
};

}  // namespace tickwell
