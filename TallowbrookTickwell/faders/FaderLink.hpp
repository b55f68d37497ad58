#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "console/LV1Console.hpp"
#include "console/Session.hpp"
#include "console/WOIMessage.hpp"
#include "faders/FaderPlanner.hpp"
#include "faders/FaderTrack.hpp"
#include "platform/HandOffQueue.hpp"
#include "platform/MainQueue.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

// The program's own connection to the console's faders: one console session of its own, on its
// own serial queue "tallowbrook.faders". It plays fades at 1/30 s, sets levels, pans, sends,
// mutes and send on/off states, and tells the console's echoes of its own commands from moves
// the engineer makes by hand.
//
// Every public operation may be called from any thread and returns at once; the work runs on the
// link's queue. The fader player's moves come from the per-frame tick on the audio thread through
// the ...FromFrame operations, which neither allocate nor lock nor wait: they reach the queue
// through a ring of fixed size, in their order. The callbacks run on the main queue and are
// installed once, before use.
class FaderLink {
public:
    using Clock = SerialQueue::Clock;
    using Now = std::function<Clock::time_point()>;

    enum class Phase { off, connecting, connected, lost };

    static constexpr const char* queueLabel = "tallowbrook.faders";
    static constexpr const char* clientLabel = "Tallowbrook Tickwell Faders";

    // `now` is the link's clock for fades, echoes and quiet times; tests may move it by hand.
    explicit FaderLink(Now now = Clock::now);
    ~FaderLink();
    FaderLink(const FaderLink&) = delete;
    FaderLink& operator=(const FaderLink&) = delete;

    std::function<void(Phase)> onPhase;
    std::function<void(const std::unordered_map<FaderTrack, std::string>&)> onNames;
    std::function<void(const std::vector<FaderTrack>&)> onAuxes;
    std::function<void(const FaderTrack&, double level, std::optional<double> previous, Clock::time_point)> onHandMove;
    std::function<void(const FaderTrack&, bool muted, Clock::time_point)> onHandMute;
    std::function<void(const FaderTrack&)> onTakeover;
    std::function<void(std::int64_t group, bool on)> onMuteGroup;

    // Moves of frames in flight at most: every strip of a large show, with its sends, several
    // frames over.
    static constexpr std::size_t frameMoveCapacity = 4096;

    // Stops every fade and pending level at once: moves queued before this call are dropped too.
    void stop();
    void start(const FaderPlanner::Start& start);
    // For a send, muted means the send is off.
    void mute(const FaderTrack& track, bool muted);

    // The same three for the fader player's frames: one thread at a time (the per-frame tick
    // runs under the audio input's lock). A move that finds the ring full is dropped and
    // counted; a stop is never dropped.
    void stopFromFrame() noexcept;
    void startFromFrame(const FaderPlanner::Start& start) noexcept;
    void muteFromFrame(const FaderTrack& track, bool muted) noexcept;
    // Moves of frames dropped so far because the ring was full. Any thread.
    std::uint64_t droppedFrameMoves() const noexcept { return droppedFrameMoves_.load(std::memory_order_relaxed); }
    // The strips that record hand moves: their first report after connecting already counts.
    void setWriteTracks(std::unordered_set<FaderTrack> tracks);
    void cancelFades(std::vector<FaderTrack> tracks);
    void setConsole(std::optional<LV1Console> console);
    // Opens a short session only to learn the strip names, unless one is open or (without
    // `force`) the last read began at most 20 s ago.
    void readNames(LV1Console console, bool force);

    // The link's queue, for tests and callers that must wait for queued work.
    SerialQueue& queue() { return q_; }

private:
    struct Fade {
        double from;
        double to;
        Clock::time_point start;
        double seconds;
    };
    struct Sent {
        double db;
        Clock::time_point at;
    };
    struct SentMute {
        bool on;
        Clock::time_point at;
    };
    struct Foreign {
        int n;
        Clock::time_point at;
    };
    // A move of a frame on its way to the queue: plain values, copied without allocating.
    struct FrameMove {
        enum class Kind { start, mute } kind = Kind::start;
        FaderTrack track{};
        double level = 0;
        double fade = 0;
        std::optional<double> previousLevel{};
        bool muted = false;
        std::uint64_t stopGeneration = 0;  // the stops asked for when it was handed over
    };

    // Session and reports.
    void setPhase(Phase phase);
    void restartSession();
    void sessionClosed(const std::shared_ptr<Session>& closed);
    void endNamesRead();
    void handleMessage(const WOI::Message& message);
    void readChannels(const std::vector<WOI::Arg>& args);
    void readAuxTracks(const std::vector<WOI::Arg>& args);
    void publishNames();
    // Calls `callback` on the main queue with copies of `values`, when it is installed.
    template <class Callback, class... Values>
    static void report(const Callback& callback, Values... values) {
        if (!callback) return;
        MainQueue::async([callback, values...] { callback(values...); });
    }

    // Moves and hand-move detection.
    void applyStart(const FaderPlanner::Start& start);
    void startTimer();
    void stepFades();
    bool sendValue(const FaderTrack& track, bool force, double level);
    void deferSend(const FaderTrack& track, double level, Clock::duration delay);
    void sendMute(const FaderTrack& track, bool muted);
    void stopFades() { stopFadesUpTo(requestedStop()); }
    // Carries out the stops asked for up to `generation`.
    void stopFadesUpTo(std::uint64_t generation);
    void handleReportedGain(const FaderTrack& track, double level);
    void handleReportedMute(const FaderTrack& track, bool muted);
    std::uint64_t requestedStop() const noexcept { return stopReq_.load(std::memory_order_acquire); }
    bool stopPending() const { return requestedStop() != stopSeen_; }
    void handOver(FrameMove move) noexcept;
    // On the queue: the frames' moves in their order, each after the stops asked for before it.
    void takeFrameMoves();

    Now now_;
    std::unordered_map<FaderTrack, SentMute> sentMute_;
    std::unordered_map<FaderTrack, bool> knownMute_;
    std::shared_ptr<Session> session_;
    std::optional<LV1Console> console_;
    bool wanted_ = false;
    std::string clientID_;
    Phase phase_ = Phase::off;
    std::unordered_map<FaderTrack, std::string> names_;
    std::unordered_map<FaderTrack, double> known_;
    std::unordered_map<FaderTrack, std::vector<Sent>> sent_;
    std::unordered_map<FaderTrack, Clock::time_point> lastSend_;
    std::unordered_map<FaderTrack, Fade> fades_;
    std::unordered_map<FaderTrack, int> trackGen_;
    int failures_ = 0;
    std::unordered_map<FaderTrack, Foreign> foreign_;
    std::unordered_set<FaderTrack> writeTracks_;
    std::optional<SerialQueue::Timer> timer_;
    Clock::time_point quietUntil_{};
    bool namesOnly_ = false;
    std::optional<Clock::time_point> lastNameRead_;
    // The stops asked for, counted on the caller's thread: the only field written off the queue.
    std::atomic<std::uint64_t> stopReq_ = 0;
    std::uint64_t stopSeen_ = 0;
    std::size_t rotate_ = 0;
    HandOffQueue<FrameMove, frameMoveCapacity> frameMoves_;
    std::atomic<std::uint64_t> droppedFrameMoves_ = 0;
    SerialQueue::Doorbell frameMovesArrived_;
    // Last, so that it is destroyed first: its thread is joined before the state it runs on goes.
    SerialQueue q_{queueLabel};
};

}  // namespace tickwell
