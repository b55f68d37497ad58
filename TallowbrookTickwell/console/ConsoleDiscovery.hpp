#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/LV1Console.hpp"
#include "console/WOIAnnounce.hpp"
#include "platform/NamedThread.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

// Finds consoles by their "/zDNS" announcements on UDP 13337 (groups 224.0.0.251 and ff02::fb)
// on the usable interfaces, and keeps those heard in the last 15 seconds with the addresses
// through which each can be reached. The discovery half of the console link: it keeps its
// console list on the link's queue `q` and publishes it on the main queue.
class ConsoleDiscovery {
public:
    using Clock = SerialQueue::Clock;
    using Now = std::function<Clock::time_point()>;
    // Per console id: the addresses its announcements came from, and when each was last seen.
    using Sources = std::map<std::string, std::map<std::string, Clock::time_point>>;

    static constexpr std::chrono::seconds forgetAfter{15};
    static constexpr std::chrono::seconds rescanEvery{10};

    // `now` is where the discovery reads the time, from its thread and from `q`; tests move it by
    // hand. Tests listen on a `port` of their own (0: one of the system's choosing), never on a
    // running show's.
    explicit ConsoleDiscovery(SerialQueue& q, Now now = Clock::now, std::uint16_t port = WOI::discoveryPort);
    // Stops the discovery thread; what it handed to `q` and has not run yet is dropped.
    ~ConsoleDiscovery();
    ConsoleDiscovery(const ConsoleDiscovery&) = delete;
    ConsoleDiscovery& operator=(const ConsoleDiscovery&) = delete;

    // Set before startDiscovery(). The list, sorted by name, whenever it changed (main queue).
    std::function<void(const std::vector<LV1Console>&)> onConsoles;
    // After every handled announcement (on `q`): the link connects when it has no session.
    std::function<void()> onAnnounced;

    // Starts the thread "LV1 discovery" once; later calls do nothing. Any thread.
    void startDiscovery();

    // Reopens the sockets in the next cycle, on the adapter selected now. Any thread.
    void rescan();

    // The rest runs on `q`.
    const std::map<std::string, LV1Console>& consoles() const { return consoles_; }
    const Sources& sources() const { return sources_; }

    // Takes in one announcement and the numeric text of its sender (an IPv6 one with "%" and
    // the interface name), as the discovery thread does for every datagram.
    void handleAnnounce(const WOI::Announce& announce, const std::optional<std::string>& sender);

    // Forgets consoles and senders not heard for 15 seconds; publishes when a console went.
    void pruneConsoles();

    // Forgets every console and sender and publishes the empty list (the adapter changed).
    void forgetConsoles();

private:
    void discoveryLoop(const std::stop_token& stop, const std::weak_ptr<bool>& alive);
    void publishConsoles();

    SerialQueue& q_;
    Now now_;
    std::uint16_t port_;
    std::map<std::string, LV1Console> consoles_;
    Sources sources_;
    std::atomic<bool> rescanNow_ = false;
    std::shared_ptr<bool> alive_;  // tasks handed to `q` run only while this exists
    int wakeEvent_;                // wakes the thread's wait when it is to stop
    NamedThread discoveryThread_;
};

}  // namespace tickwell
