/*
 * Follows incoming time code and decides which scene to recall. setCues() builds a list of firings
 * sorted by time, and handle() compares each tick with the last position. A firing passed in
 * normal running is returned at once or held as pending when it has a delay; poll() then releases
 * it, so both need times from the same clock. What was missed through a jump, a start or lost code
 * is only offered as catch-up. The methods share the position and the status, and each change to
 * list or position has to refresh the next firing.
 */
#include "scenes/SceneScheduler.hpp"

#include <algorithm>
#include <utility>

namespace tickwell {

// Starts with an empty list, not a null pointer, because the searches dereference cues_
// unconditionally.
SceneScheduler::SceneScheduler() : cues_(std::make_shared<const FiringList>()) {}

void SceneScheduler::setCues(std::span<const SceneCue> rows) {
    FiringList firings;
    for (const SceneCue& row : rows) {
        for (SceneCue& firing : row.firings()) firings.push_back(std::move(firing));
    }
    // Equal times keep table order, so the later row is the one that wins a passed range.
    std::stable_sort(firings.begin(), firings.end(), [](const SceneCue& a, const SceneCue& b) {
        return SceneCue::timeKey(a.tc) < SceneCue::timeKey(b.tc);
    });
    auto previous = std::exchange(cues_, std::make_shared<const FiringList>(std::move(firings)));

    if (status_.pending) {
        const SceneCue& pending = *status_.pending;
        const bool stillFired = std::any_of(cues_->begin(), cues_->end(), [&](const SceneCue& firing) {
            // Time is not compared, so a pending recall survives an edit of its row's time but not
            // a change of scene or removal of the row.
            return firing.id == pending.id && firing.scene == pending.scene;
        });
        if (!stillFired) clearPending();
    }
    updateNext();
    // Comes after updateNext(), so status_.next has already let go of the old list.
    retain(std::move(previous));
}

void SceneScheduler::setArmed(bool on) {
    if (!on) clearPending();
    // Has to be set before the next line, as catchUpCandidate() returns nothing while disarmed.
    status_.armed = on;
    status_.catchUp = on && prev_ ? catchUpCandidate(*prev_) : SceneFiring();
}

SceneFiring SceneScheduler::handle(const FrameTick& tick, double at) {
    const std::int64_t key = SceneCue::timeKey(tick.tc);
    const std::optional<std::int64_t> last = prev_;
    // Reverse running forgets the position, so the first forward tick afterwards counts as a start
    // and sends nothing.
    prev_ = tick.reverse ? std::nullopt : std::optional(key);
    SceneFiring result;

    if (tick.reverse) {
        status_.catchUp = {};
        clearPending();
    } else if (tick.flywheel && last && *last < key) {
        // The position stays where the last real frame put it, so the passed range grows with
        // every flywheel frame; what it passes is only offered.
        prev_ = last;
        afterFlywheel_ = true;
        if (status_.armed) {
            if (SceneFiring passed = passedFiring(*last, key); passed && !wasSent(*passed)) {
                // An unknown console scene does not equal any number, so the firing is offered in
                // that case.
                const bool consoleShowsIt = status_.consoleScene == passed->scene;
                status_.catchUp = consoleShowsIt ? SceneFiring() : std::move(passed);
            }
        }
    } else {
        // Reads and clears the flag in one step, so only the first real frame after the gap sees
        // it.
        const bool flywheelEpisodeEnded = std::exchange(afterFlywheel_, false);
        // A repeated frame (key equal to last) also lands here, but it leaves a pending firing
        // alone.
        if (tick.restart || !last || *last >= key) {
            // Start, jump or step back: what was missed is offered, never sent.
            if (tick.restart || (last && *last != key)) clearPending();
            status_.catchUp = status_.pending ? SceneFiring() : catchUpCandidate(key);
        } else if (SceneFiring passed = passedFiring(*last, key); passed && status_.armed) {
            // The position was held during the gap, so this frame passes the same firing again;
            // without the check a scene sent by hand would be recalled twice.
            if (flywheelEpisodeEnded && wasSent(*passed) && !status_.pending) {
                // Sent by hand from the catch-up offered while the code was missing.
                status_.catchUp = {};
            } else {
                // A newly passed firing replaces one that is still waiting.
                clearPending();
                status_.catchUp = {};
                const std::int64_t delay = passed->delay.value_or(0);
                if (delay <= 0) {
                    status_.lastSent = passed;
                    result = std::move(passed);
                } else {
                    // A delay of 90 is cut to 60, so a tick at 100.0 makes the firing due at
                    // 160.0.
                    status_.pendingDue = at + static_cast<double>(std::min<std::int64_t>(delay, SceneCue::maxDelay));
                    status_.pending = std::move(passed);
                    pendingConsoleBase_ = status_.consoleScene;
                }
            }
        }
    }
    updateNext();
    return result;
}

SceneFiring SceneScheduler::poll(double now) {
    if (!status_.armed || !status_.pending || !status_.pendingDue || now < *status_.pendingDue) return {};
    // Taken out of the status before it is returned, so a second poll cannot release it again.
    SceneFiring due = std::exchange(status_.pending, {});
    status_.pendingDue.reset();
    status_.lastSent = due;
    status_.catchUp = {};
    return due;
}

// Example: a firing for scene 7 was scheduled while the console showed 4. Reports of 4 or 7 keep
// it; a report of 9 drops it.
void SceneScheduler::setConsoleScene(std::int64_t scene) {
    // A pending firing is dropped when the console was changed by hand since it was scheduled.
    if (status_.pending && status_.pending->scene != scene && pendingConsoleBase_ != scene) clearPending();
    status_.consoleScene = scene;
    if (status_.catchUp && status_.catchUp->scene == scene) status_.catchUp = {};
}

SceneFiring SceneScheduler::markSent(const SceneCue& cue) {
    auto row = std::make_shared<const SceneCue>(cue);
    // The local pointer still counts as a second holder, so the clean-up inside retain() does not
    // drop the new entry.
    retain(row);
    clearPending();
    status_.lastSent = SceneFiring(std::move(row));
    status_.catchUp = {};
    return status_.lastSent;
}

void SceneScheduler::requeue(const SceneFiring& firing) {
    // Forgetting the last sent firing keeps wasSent() from treating this one as done.
    status_.lastSent = {};
    status_.catchUp = status_.armed ? firing : SceneFiring();
}

void SceneScheduler::cancelPending() { clearPending(); }

SceneFiring SceneScheduler::firingAt(std::size_t index) const {
    // Shares ownership of the whole list: no allocation.
    return SceneFiring(std::shared_ptr<const SceneCue>(cues_, &(*cues_)[index]));
}

// Also the number of firings at or before key: with keys 10, 20, 20, 30, key 20 gives 3.
std::size_t SceneScheduler::firstAfter(std::int64_t key) const {
    const auto found = std::upper_bound(cues_->begin(), cues_->end(), key, [](std::int64_t k, const SceneCue& firing) {
        return k < SceneCue::timeKey(firing.tc);
    });
    return static_cast<std::size_t>(found - cues_->begin());
}

SceneFiring SceneScheduler::passedFiring(std::int64_t last, std::int64_t key) const {
    const std::size_t end = firstAfter(key);
    // The range excludes last and includes key. Only its latest firing is returned; earlier ones
    // in the same range are skipped.
    if (end == 0 || SceneCue::timeKey((*cues_)[end - 1].tc) <= last) return {};
    return firingAt(end - 1);
}

SceneFiring SceneScheduler::catchUpCandidate(std::int64_t key) const {
    if (!status_.armed) return {};
    const std::size_t end = firstAfter(key);
    if (end == 0) return {};
    // Key 360200 is 01:00:02:00; divided by 360000, an hour's worth of keys, it gives hour 1.
    const SceneCue& firing = (*cues_)[end - 1];
    // Only within the same hour: an earlier hour is another part of the show.
    if (firing.tc.h != key / 360000) return {};
    // A known console scene decides alone; the last sent row counts only while the console's scene
    // is unknown.
    if (status_.consoleScene) {
        if (*status_.consoleScene == firing.scene) return {};
    } else if (status_.lastSent && status_.lastSent->id == firing.id) {
        return {};
    }
    return firingAt(end - 1);
}

bool SceneScheduler::wasSent(const SceneCue& firing) const {
    // All firings of a row share its id, so the time is needed to tell them apart.
    return status_.lastSent && status_.lastSent->id == firing.id && status_.lastSent->tc == firing.tc;
}

void SceneScheduler::updateNext() {
    // Without a position, the earliest firing of the list is next.
    const std::size_t index = prev_ ? firstAfter(*prev_) : 0;
    status_.next = index < cues_->size() ? firingAt(index) : SceneFiring();
}

void SceneScheduler::clearPending() {
    status_.pending = {};
    status_.pendingDue.reset();
}

void SceneScheduler::retain(std::shared_ptr<const void> storage) {
    // The list keeps one reference to each storage, so dropping the last SceneFiring elsewhere
    // frees nothing; the memory is released here, in a later call.
    retained_.push_back(std::move(storage));
    // Once only this list holds a storage, nothing can point into it any more.
    std::erase_if(retained_, [](const std::shared_ptr<const void>& held) { return held.use_count() == 1; });
}

}  // namespace tickwell
