#pragma once

#include <array>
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
// the link's queue. Install the callbacks before startDiscovery() or the first selectConsole(),
// and destroy the link on the main thread.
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

    // Queues the recall of the scene named `name`, or else of scene number `number`, by its name,
    // to be sent at `at` on the host clock (at once when that has passed); false (and nothing
    // sent) when not connected, no scene list is known, or the scene is not in it. Any thread,
    // also real-time ones: takes only the flag lock, only to look.
    bool recallScene(int number, const std::optional<std::string>& name, SerialQueue::Clock::time_point at = {});
    // True while the console has accepted the handshake. Any thread, as recallScene.
    bool isConnected() const;

private:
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

    // Copies of the state for other threads.
    mutable std::mutex flagLock_;
    bool connectedFlag_ = false;
    std::optional<Scenes> scenesFlag_;
};

}  // namespace tickwell
