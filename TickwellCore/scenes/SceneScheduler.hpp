#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "scenes/SceneCue.hpp"
#include "scenes/SceneFiring.hpp"
#include "scenes/SchedulerStatus.hpp"
#include "time/FrameTick.hpp"

namespace tickwell {

// Decides, frame by frame, which firing of the scene table is recalled and when: at once, after
// its delay, or only offered as a catch-up after a start, jump, step back or flywheel episode.
// It sends nothing itself. It has no lock: its owner serialises every call and every read of
// `status()` with one lock of its own.
//
// `handle`, `poll`, `requeue`, `setConsoleScene`, `cancelPending` and `setArmed` neither allocate
// nor free: firings are views into an immutable list built by `setCues`, and every list a
// firing may still point into is kept alive here until only this object holds it, so the last
// reference is never dropped on the audio thread. `setCues` and `markSent` allocate and belong
// to the main thread.
class SceneScheduler {
public:
    SceneScheduler();

    // The rows to recall (the table without its planned rows). A pending firing stays when the
    // new rows still fire its row with its scene.
    void setCues(std::span<const SceneCue> rows);
    void setArmed(bool on);

    // One frame of the input clock; `at` is the frame's own time (its start) on the caller's
    // monotonic clock in seconds, the one given to `poll`: a delay counts from it. Returns the
    // firing to send now, or none.
    SceneFiring handle(const FrameTick& tick, double at);
    // The pending firing once it is due, or none.
    SceneFiring poll(double now);

    // The console reports its current scene (counted from 1).
    void setConsoleScene(std::int64_t scene);
    // The user sent `cue` by hand. Returns the firing now held as `lastSent`, for a `requeue`
    // should the send fail.
    SceneFiring markSent(const SceneCue& cue);
    // A firing handed out by this scheduler could not be sent: it becomes the catch-up firing.
    void requeue(const SceneFiring& firing);
    void cancelPending();

    const SchedulerStatus& status() const { return status_; }

private:
    using FiringList = std::vector<SceneCue>;

    SceneFiring firingAt(std::size_t index) const;
    // Index of the first firing whose time key is greater than `key`.
    std::size_t firstAfter(std::int64_t key) const;
    // The last firing in (last, key]: of several, only that one counts.
    SceneFiring passedFiring(std::int64_t last, std::int64_t key) const;
    SceneFiring catchUpCandidate(std::int64_t key) const;
    bool wasSent(const SceneCue& firing) const;
    void updateNext();
    void clearPending();
    void retain(std::shared_ptr<const void> storage);

    std::shared_ptr<const FiringList> cues_;
    std::optional<std::int64_t> prev_;  // time key of the last tick that advanced the position
    std::optional<std::int64_t> pendingConsoleBase_;
    bool afterFlywheel_ = false;
    SchedulerStatus status_;
    // Earlier firing lists and rows marked as sent that a status field may still point into.
    std::vector<std::shared_ptr<const void>> retained_;
};

}  // namespace tickwell
