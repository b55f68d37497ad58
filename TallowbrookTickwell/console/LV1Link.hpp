#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/ClientID.hpp"
#include "console/ConsoleDiscovery.hpp"
#include "console/LV1Console.hpp"
#include "console/LV1LinkState.hpp"
#include "console/Session.hpp"
#include "console/WOIAnnounce.hpp"
#include "faders/FaderTrack.hpp"
#include "platform/HandOffQueue.hpp"
#include "platform/SerialQueue.hpp"
#include "support/FunctionRef.hpp"

namespace tickwell {

// The standing connection to the one console the engineer has chosen: finds consoles, keeps one
// session to the chosen one, reconnects with a growing pause when it ends, follows the console's
// reports in one observable state and recalls scenes by name.
//
// Its work runs on its queue "tallowbrook.lv1link", the discovery's on a queue of its own,
// "tallowbrook.lv1discovery", which hands over only the chosen console: announcements never queue
// in front of the session's pings. Callbacks run on the main queue, except onMeters, which runs on
// the link's queue. A state that waits for the main thread is replaced by a newer one of the same
// session and phase (LV1LinkState::supersedes), so that a burst of reports costs the main thread
// one state; the callbacks keep their order otherwise. Install the callbacks before
// startDiscovery() or the first selectConsole(), and destroy the link on the main thread.
class LV1Link {
public:
    using Clock = SerialQueue::Clock;
    using Now = std::function<Clock::time_point()>;
    using Scenes = std::map<int, std::string>;

    // The link's pauses; tests shorten them.
    struct Timing {
        // Before the next session, by the number of sessions ended since the last handshake
        // (1, 2, 3, 4, then 5 or more).
        std::array<Clock::duration, 5> retryPauses{std::chrono::seconds(2), std::chrono::seconds(3),
                                                    std::chrono::seconds(5), std::chrono::seconds(8),
                                                    std::chrono::seconds(10)};
        // A scheduled retry comes this much after the pause, so that it never finds it unexpired.
        Clock::duration retryMargin = std::chrono::milliseconds(100);
        // The console announces a new session once right after the handshake; within this time
        // the first one is not a change of session.
        Clock::duration newSessionGrace = std::chrono::seconds(8);
        Clock::duration newSessionPause = std::chrono::seconds(2);
        // Strips reported together are delivered together.
        Clock::duration tracksDelay = std::chrono::milliseconds(400);
    };

    LV1Link() : LV1Link(Timing{}, Clock::now) {}
    // `now` is where the link and its sessions read the time; tests move it by hand. Consoles
    // are listened for on `discoveryPort`.
    LV1Link(Timing timing, Now now, std::uint16_t discoveryPort = WOI::discoveryPort);
    ~LV1Link();
    LV1Link(const LV1Link&) = delete;
    LV1Link& operator=(const LV1Link&) = delete;

    std::function<void(const std::vector<LV1Console>&)> onConsoles;
    std::function<void(const LV1LinkState&)> onState;
    std::function<void(const std::unordered_map<FaderTrack, double>&)> onMeters;
    std::function<void(int)> onSceneIndex;
    std::function<void(int, const std::optional<std::string>&)> onSceneRecalled;
    std::function<void(const std::vector<FaderTrack>&)> onTracks;

    // These queue their work and return at once; any thread.
    void startDiscovery();
    void selectConsole(std::optional<std::string> id);
    void setAdapter(std::optional<std::string> name);
    // As the discovery thread hands over every announcement; tests bring consoles in this way.
    void handleAnnounce(WOI::Announce announce, std::optional<std::string> sender);

    // Recalls waiting for the link's queue at most: a handful are due at any time.
    static constexpr std::size_t recallCapacity = 64;

    // Queues the recall of the scene named `name`, or else of scene number `number`, by its name,
    // to be sent at `at` on the host clock (at once when that has passed); false (and nothing
    // sent) when not connected, no scene list is known, the scene is not in it, or the queue of
    // recalls is full (counted in refusedRecalls()). Any thread, one at a time, also real-time
    // ones: it neither allocates nor waits, and takes only the flag lock, only to look. The
    // recall names its scene in the very list it was checked against.
    bool recallScene(int number, const std::optional<std::string>& name, SerialQueue::Clock::time_point at = {});
    // Recalls refused so far because the queue of recalls was full. Any thread.
    std::uint64_t refusedRecalls() const noexcept { return refusedRecalls_.load(std::memory_order_relaxed); }
    // True while the console has accepted the handshake. Any thread, as recallScene.
    bool isConnected() const;

    // The link's queue, for tests that must hold or wait for its work.
    SerialQueue& queue() { return q_; }

private:
    // A recall on its way to the queue: the list it was checked against, kept whole, and the
    // scene's name in it when it was asked for by name.
    struct Recall {
        std::shared_ptr<const Scenes> list;
        const std::string* name = nullptr;
        int number = 0;
        Clock::time_point at;
    };
    // A state handed to the main queue and not yet taken there.
    struct StateDelivery {
        std::mutex lock;
        LV1LinkState state;
        bool taken = false;
    };

    void chosenHeard(const std::string& id, const std::optional<LV1Console>& console);
    void connectConsole();
    void sessionClosed(const std::shared_ptr<Session>& closing, const std::optional<std::string>& reason);
    void dropSession();
    void handle(const WOI::Message& message);
    void newSessionReported();
    void sceneIndexReported(const WOI::Message& message);
    void trackReported(const WOI::Message& message);
    void matchCurrentName();
    void deliverTracks();
    void change(FunctionRef<void(LV1LinkState&)> edit);
    // Hands the state to onState on the main queue, or in place of the one still waiting there.
    void deliverState();
    void takeRecalls();
    void scheduleConnect(Clock::duration delay);
    template <class Callback, class... Args>
    void toMain(const Callback& callback, Args... args);

    // Declared first: the discovery and the sessions use them, and they outlive them.
    SerialQueue q_{"tallowbrook.lv1link"};
    SerialQueue discoveryQueue_{"tallowbrook.lv1discovery"};
    Timing timing_;
    Now now_;
    const std::string clientID_ = newClientID();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // tasks run only while this exists
    std::unique_ptr<ConsoleDiscovery> discovery_;

    // On `q_`.
    std::optional<std::string> wantedID_;
    std::optional<LV1Console> chosen_;  // as last heard; absent while not in the discovery's list
    std::shared_ptr<Session> session_;
    LV1LinkState state_;
    std::set<std::pair<std::int64_t, std::int64_t>> tracks_;  // (type, index) of this connection
    bool tracksPending_ = false;
    Clock::time_point retryAt_ = Clock::time_point::min();
    int failures_ = 0;
    bool newSessionSeen_ = false;
    Clock::time_point connectedAt_ = Clock::time_point::min();
    // The latest state handed to the main queue when nothing was handed over after it.
    std::shared_ptr<StateDelivery> waitingState_;

    // Copies of the state for other threads. The scene list is shared, never changed: a new list
    // is made beside it and swapped in.
    mutable std::mutex flagLock_;
    bool connectedFlag_ = false;
    std::shared_ptr<const Scenes> scenesFlag_;

    HandOffQueue<Recall, recallCapacity> recalls_;
    std::atomic<std::uint64_t> refusedRecalls_ = 0;
    SerialQueue::Doorbell recallsArrived_;
};

}  // namespace tickwell
