#pragma once

#include <QObject>
#include <optional>

#include "platform/CoalescedChanges.hpp"
#include "time/EngineSnapshot.hpp"
#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// What the clock displays show: the engine's snapshot and the time outputs' current time code
// and rate. Main thread only; `changed` comes once per event-loop turn with what changed.
class LiveClock : public QObject {
    Q_OBJECT

public:
    enum class Group : unsigned {
        clock = 1,   // snapshot
        output = 2,  // outputTC, outputRate
    };
    Q_DECLARE_FLAGS(Groups, Group)
    Q_FLAG(Groups)

    explicit LiveClock(QObject* parent = nullptr);

    const EngineSnapshot& snapshot() const { return snapshot_; }
    void setSnapshot(const EngineSnapshot& snapshot);
    const std::optional<Timecode>& outputTC() const { return outputTC_; }
    void setOutputTC(const std::optional<Timecode>& tc);
    std::optional<FrameRate> outputRate() const { return outputRate_; }
    void setOutputRate(std::optional<FrameRate> rate);

Q_SIGNALS:
    void changed(tickwell::LiveClock::Groups groups);

private:
    EngineSnapshot snapshot_;
    std::optional<Timecode> outputTC_;
    std::optional<FrameRate> outputRate_;
    CoalescedChanges changes_;
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::LiveClock::Groups)
