#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
#include "platform/MainQueue.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

// The program's own connection to the console's faders: one console session of its own, on its
// own serial queue "tallowbrook.faders". It plays fades at 1/30 s, sets levels, pans, sends,
// mutes and send on/off states, and tells the console's echoes of its own commands from moves
// the engineer makes by hand.
//
// Every public operation may be called from any thread and returns at once; the work runs on the
// link's queue. The callbacks run on the main queue and are installed once, before use.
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

    // Stops every fade and pending level at once: moves queued before this call are dropped too.
    void stop();
    void start(const FaderPlanner::Start& start);
    // For a send, muted means the send is off.
    void mute(const FaderTrack& track, bool muted);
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
    void stopFades();
    void handleReportedGain(const FaderTrack& track, double level);
    void handleReportedMute(const FaderTrack& track, bool muted);
    int requestedStop() const;
    bool stopPending() const { return requestedStop() != stopSeen_; }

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
    mutable std::mutex stopLock_;
    int stopReq_ = 0;  // the only field written off the queue, under stopLock_
    int stopSeen_ = 0;
    std::size_t rotate_ = 0;
    // Last, so that it is destroyed first: its thread is joined before the state it runs on goes.
    SerialQueue q_{queueLabel};
};

}  // namespace tickwell
