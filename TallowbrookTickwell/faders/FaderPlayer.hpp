#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "faders/FaderPlanner.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"
#include "faders/MutePlanner.hpp"
#include "time/FrameTick.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// The fader automation's play clock. Fed every time-code frame on the audio input's IO thread,
// it runs the fader and mute plans for the frame, leaves out strips under the engineer's hand or
// being recorded, and hands the remaining moves on; it also remembers the last frames so that
// other threads can ask which show time it is, or was.
//
// Its State is reached only through withState(), under the player's lock: the main thread sets
// the plans, pauses, blocks and holds there, and switches automation with setEnabled(). A frame
// lets go of a hold by marking it released, never by erasing it (which would free memory on the
// IO thread): the main thread takes the released holds out when it next writes them. The
// callbacks are set once at start-up, before the first frame, and are not guarded.
class FaderPlayer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    struct LastTick {
        Timecode tc;
        int fps = 25;  // nominal: 24, 25 or 30
        Clock::time_point at;
        bool ok = false;       // a normal forward frame (neither reverse nor flywheel)
        bool running = false;  // a forward frame, flywheel frames included
    };

    static constexpr std::size_t historySize = 160;  // a little over five seconds at 30 fps
    static constexpr double holdSeconds = 1.0;       // a hand move holds the strip this long
    static constexpr double staleSeconds = 0.3;      // older frames no longer tell the time

    // `now` is the wall clock of frames and holds; tests move it by hand.
    explicit FaderPlayer(Now now = Clock::now);

    // Once per time-code frame, on the IO thread. Allocates nothing.
    void tick(const FrameTick& frame) noexcept;

    // The show time code and its nominal rate at `at`, extrapolated from the latest frame;
    // absent unless time code is running forward now. Any thread.
    std::optional<std::pair<Timecode, int>> currentTimecode(Clock::time_point at) const;
    // The same for recording, where flywheel frames count as running code: one word the reader
    // lost must not end a recording; code that stops, runs backwards or is lost ends it. Any
    // thread.
    std::optional<std::pair<Timecode, int>> recordingTimecode(Clock::time_point at) const;

    // The show time in seconds at `at`, looked up in the remembered frames; absent when time
    // code was not running forward then. Any thread.
    std::optional<double> secondsAt(Clock::time_point at) const;

    // A strip held by the engineer's hand since the latest move `at`; a frame that lets go of it
    // sets `released`.
    struct Hold {
        Clock::time_point at;
        bool released = false;

        friend bool operator==(const Hold&, const Hold&) = default;
    };

    // What the main thread edits and the IO thread plays.
    struct State {
        FaderPlanner planner;
        MutePlanner mutes;
        bool paused = false;
        std::unordered_set<FaderTrack> blocked;     // strips being recorded
        std::unordered_map<FaderTrack, Hold> held;  // strips held by hand
        Clock::time_point lastAnyTick{};                         // the clock's epoch stands for "never"
        std::optional<LastTick> lastTick;
        std::optional<LastTick> lastRead;  // the latest frame read from the code: forward, not predicted
    };

    // Runs `use` on the state with the lock held and returns what it returns. `use` must not
    // call back into the player, and must not block: the IO thread waits for it.
    template <class Use>
    decltype(auto) withState(Use&& use) {
        const std::lock_guard guard(mutex_);
        return std::forward<Use>(use)(state_);
    }
    template <class Use>
    decltype(auto) withState(Use&& use) const {
        const std::lock_guard guard(mutex_);
        return std::forward<Use>(use)(static_cast<const State&>(state_));
    }

    // Switches automation; a change forgets both planners' previous frame so that switching on
    // never fires the cues of the time that passed meanwhile.
    void setEnabled(bool on) noexcept;

    // Show seconds of a time code at a nominal rate.
    static double showSeconds(const Timecode& tc, int fps) noexcept;

    // These three run on the IO thread, after `lock` is released: they only queue work, and
    // neither allocate nor lock nor wait.
    std::function<void(const FaderPlanner::Start&)> onStart;
    std::function<void(const MuteCue&)> onMute;
    std::function<void()> onStopAll;

private:
    // Filters the frame's starts and mute changes into the per-frame buffers; under the lock.
    void keepPlayable(Clock::time_point now);
    void remember(const LastTick& frame) noexcept;
    // The latest frame's time extrapolated to `at`, when `counts` takes that frame.
    std::optional<std::pair<Timecode, int>> timecodeAt(Clock::time_point at, bool LastTick::*counts) const;

    Now now_;
    mutable std::mutex mutex_;  // guards state_, enabled_ and the history
    State state_;
    bool enabled_ = false;
    std::array<double, historySize> histSecs_{};
    std::array<double, historySize> histAt_{};
    std::array<bool, historySize> histOK_{};
    std::size_t histHead_ = 0;
    std::size_t histCount_ = 0;

    // Per-frame buffers, touched only by tick() on the IO thread; reserved once.
    std::vector<FaderPlanner::Start> starts_;
    std::vector<MuteCue> changes_;
};

}  // namespace tickwell
