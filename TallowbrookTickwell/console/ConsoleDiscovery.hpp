#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/AnnouncementInbox.hpp"
#include "console/LV1Console.hpp"
#include "console/WOIAnnounce.hpp"
#include "platform/NamedThread.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

// Finds consoles by their "/zDNS" announcements on UDP 13337 (groups 224.0.0.251 and ff02::fb)
// on the usable interfaces, and keeps those heard in the last 15 seconds with the addresses
// through which each can be reached. The discovery half of the console link: it keeps its
// console list on the queue `q` it is given (the link gives it one apart from its own),
// publishes it on the main queue, and tells the link only of the chosen console, so that no
// device on the show network can hold up the link's session with announcements.
class ConsoleDiscovery {
public:
    using Clock = SerialQueue::Clock;
    using Now = std::function<Clock::time_point()>;
    // Per console id: the addresses its announcements came from, and when each was last seen.
    using Sources = std::map<std::string, std::map<std::string, Clock::time_point>>;

    static constexpr std::chrono::seconds forgetAfter{15};
    static constexpr std::chrono::seconds rescanEvery{10};
    static constexpr std::chrono::seconds pruneEvery{1};
    // Consoles kept; the chosen one is taken in even beyond. A show network has a handful; a
    // device announcing under ever new ids must not make the list, and the work of every
    // announcement, grow without end.
    static constexpr std::size_t keepAtMost = 256;
    // Announcements heard and not yet taken in; more are dropped until the queue has caught up.
    static constexpr std::size_t inboxCapacity = 1024;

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
    // The chosen console with id `id` as it is in the list after each of its announcements and
    // when it is chosen; absent when it is not in the list (on `q`). The link connects to it.
    std::function<void(const std::string& id, const std::optional<LV1Console>& console)> onChosen;

    // These queue their work on `q` and return at once; any thread.
    // Starts the thread "LV1 discovery" once; later calls do nothing.
    void startDiscovery();
    // Chooses the console to keep and report through onChosen; absent: none.
    void choose(std::optional<std::string> id);
    // Takes in an announcement as the discovery thread does with every datagram, together with
    // the others heard meanwhile.
    void receive(WOI::Announce announce, std::optional<std::string> sender);
    // Forgets every console and sender and publishes the empty list (the adapter changed).
    void forgetConsoles();

    // Reopens the sockets in the next cycle, on the adapter selected now. Any thread.
    void rescan();

    // The rest runs on `q`.
    const std::map<std::string, LV1Console>& consoles() const { return consoles_; }
    const Sources& sources() const { return sources_; }

    // Takes in one announcement and the numeric text of its sender (an IPv6 one with "%" and
    // the interface name); publishes the list when it changed.
    void handleAnnounce(const WOI::Announce& announce, const std::optional<std::string>& sender);
    // Takes in announcements heard together; publishes the list once when any changed it.
    void handleAnnouncements(const std::vector<AnnouncementInbox::Heard>& heard);

    // Forgets consoles and senders not heard for 15 seconds; publishes when a console went.
    void pruneConsoles();

private:
    void discoveryLoop(const std::stop_token& stop);
    // True when the list changed.
    bool takeIn(const WOI::Announce& announce, const std::optional<std::string>& sender);
    void reportChosen();
    void publishConsoles();

    SerialQueue& q_;
    Now now_;
    std::uint16_t port_;
    std::map<std::string, LV1Console> consoles_;
    Sources sources_;
    std::optional<std::string> chosen_;
    AnnouncementInbox inbox_{inboxCapacity};
    std::atomic<bool> rescanNow_ = false;
    std::shared_ptr<bool> alive_;  // tasks handed to `q` run only while this exists
    const std::weak_ptr<bool> aliveToken_ = alive_;  // for any thread: never assigned
    int wakeEvent_;                // wakes the thread's wait when it is to stop
    NamedThread discoveryThread_;
};

}  // namespace tickwell
