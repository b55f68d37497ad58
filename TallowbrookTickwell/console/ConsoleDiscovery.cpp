/*
 * Listens for console announcements on its own thread and keeps the list of known consoles on the
 * queue q_. The discovery thread opens the sockets, parses datagrams and puts them into inbox_; a
 * task on q_ then merges them into consoles_ and sources_, which only code on that queue may
 * touch. Changes to the list go to onConsoles through the main queue, while news of the chosen
 * console goes to onChosen directly on q_. Queued tasks first test an alive token, so those that
 * run after destruction has begun do nothing.
 */
#include "console/ConsoleDiscovery.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "console/LV1Net.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

// recvfrom cuts a longer datagram off at this size, and the rest of it is lost.
constexpr std::size_t datagramLimit = 4096;
// The longest sleep of the discovery thread, so rescans and pruning are considered about once a
// second even when nothing is heard.
constexpr int waitMilliseconds = 1000;
// Both groups have link scope, which is why they are joined interface by interface.
constexpr const char* ipv4Group = "224.0.0.251";
constexpr const char* ipv6Group = "ff02::fb";

// An interface that may hear announcements: whether it has IPv6, and its last IPv4 address.
struct ListeningInterface {
    bool ipv6 = false;
    std::optional<in_addr> ipv4;
};

// getifaddrs lists one entry per address, so an interface comes up several times; the map merges
// its entries by name. One with an IPv4 and an IPv6 address ends up as a single item with both
// fields set.
std::map<std::string, ListeningInterface> listeningInterfaces() {
    std::map<std::string, ListeningInterface> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr || (flags & IFF_UP) == 0 || (flags & IFF_MULTICAST) == 0 ||
            (flags & IFF_LOOPBACK) != 0 || !LV1Net::isConsoleInterface(entry->ifa_name)) {
            continue;
        }
        // This creates the item even for an entry of another address family; joinGroup later
        // refuses an interface that has neither kind of address.
        ListeningInterface& interface = found[entry->ifa_name];
        if (entry->ifa_addr->sa_family == AF_INET6) interface.ipv6 = true;
        if (entry->ifa_addr->sa_family == AF_INET) {
            interface.ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        }
    }
    freeifaddrs(list);
    return found;
}

// A UDP socket on the discovery `port` of `family`, bound to the selected adapter; -1 when any
// of that fails.
int discoverySocket(int family, std::uint16_t port) {
    const int sock = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return -1;
    const int on = 1;
    // Both options must be set before bind. They let the port be shared with other sockets that
    // set them too, such as those of another discovery program on this machine.
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    if (!LV1Net::bindToAdapter(sock)) {
        ::close(sock);
        return -1;
    }
    sockaddr_storage wildcard{};
    socklen_t length = 0;
    if (family == AF_INET6) {
        // Without this the IPv6 wildcard socket would also cover IPv4 and could get in the way of
        // the separate IPv4 socket on the same port.
        setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        auto& address = reinterpret_cast<sockaddr_in6&>(wildcard);
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        length = sizeof address;
    } else {
        auto& address = reinterpret_cast<sockaddr_in&>(wildcard);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(port);
        length = sizeof address;
    }
    if (::bind(sock, reinterpret_cast<const sockaddr*>(&wildcard), length) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// Joins the family's group on one interface; false where it has no address of that family.
bool joinGroup(int sock, int family, const std::string& name, const ListeningInterface& interface) {
    // The two families name the interface differently: IPv6 by its index, IPv4 by one of its own
    // addresses. That is why ListeningInterface keeps a flag for one and an address for the other.
    if (family == AF_INET6) {
        if (!interface.ipv6) return false;
        ipv6_mreq membership{};
        inet_pton(AF_INET6, ipv6Group, &membership.ipv6mr_multiaddr);
        membership.ipv6mr_interface = if_nametoindex(name.c_str());
        return setsockopt(sock, IPPROTO_IPV6, IPV6_JOIN_GROUP, &membership, sizeof membership) == 0;
    }
    if (!interface.ipv4) return false;
    ip_mreq membership{};
    inet_pton(AF_INET, ipv4Group, &membership.imr_multiaddr);
    membership.imr_interface = *interface.ipv4;
    return setsockopt(sock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
}

// The listening sockets on the usable interfaces (only the selected one when there is a
// selection): an IPv6 one, then an IPv4 one, each only when it joined its group somewhere.
std::vector<int> openDiscoverySockets(std::uint16_t port) {
    auto interfaces = listeningInterfaces();
    if (const auto selected = LV1Net::selectedAdapter()) {
        std::erase_if(interfaces, [&](const auto& entry) { return entry.first != *selected; });
    }
    std::vector<int> sockets;
    for (const int family : {AF_INET6, AF_INET}) {
        // One socket serves all interfaces of its family. A family that fails is skipped, so a
        // machine without IPv6 still listens on IPv4.
        const int sock = discoverySocket(family, port);
        if (sock < 0) continue;
        bool joined = false;
        // |= does not short-circuit, so the group is joined on every interface and not just on the
        // first that works.
        for (const auto& [name, interface] : interfaces) joined |= joinGroup(sock, family, name, interface);
        if (joined) {
            sockets.push_back(sock);
        } else {
            ::close(sock);
        }
    }
    return sockets;
}

void closeAll(std::vector<int>& sockets) {
    for (const int sock : sockets) ::close(sock);
    sockets.clear();
}

// The sender as numeric text; a link-local IPv6 sender reads like fe80::1%eth0.
std::optional<std::string> numericHost(const sockaddr_storage& from, socklen_t length) {
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&from), length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) {
        return std::nullopt;
    }
    return std::string(host);
}

bool startsWithLinkLocalIPv6(const std::string& address) {
    if (address.size() < 4) return false;
    std::string head = address.substr(0, 4);
    // Folds ASCII capitals only, so the test does not depend on the locale.
    for (char& c : head) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return head == "fe80";
}

}  // namespace

ConsoleDiscovery::ConsoleDiscovery(SerialQueue& q, Now now, std::uint16_t port)
    : q_(q), now_(std::move(now)), port_(port), alive_(std::make_shared<bool>(true)), wakeEvent_(eventfd(0, EFD_CLOEXEC)) {}

// Stops the queue's tasks first and the thread second. The alive token is dropped on q_ itself, so
// it cannot vanish while one of its tasks is running; the thread may still post tasks until it is
// joined, but they find the token gone. wakeEvent_ is closed last because the loop polls it.
ConsoleDiscovery::~ConsoleDiscovery() {
    const auto stop = [this] {
        alive_.reset();
        discoveryThread_.requestStop();
        const std::uint64_t one = 1;
        // The loop never reads the event, so it stays readable and a poll begun after this write
        // also returns at once.
        [[maybe_unused]] const ssize_t ignored = ::write(wakeEvent_, &one, sizeof one);
    };
    // On the queue's own thread a sync would wait for itself, so the step runs directly.
    if (q_.isCurrent()) {
        stop();
    } else {
        q_.sync(stop);
    }
    if (discoveryThread_.joinable()) discoveryThread_.join();
    ::close(wakeEvent_);
}

void ConsoleDiscovery::startDiscovery() {
    q_.async([this, alive = aliveToken_] {
        // A thread already started is still joinable, so a second call does nothing.
        if (!alive.lock() || discoveryThread_.joinable()) return;
        discoveryThread_ = NamedThread("LV1 discovery", [this](std::stop_token stop) { discoveryLoop(stop); });
    });
}

void ConsoleDiscovery::choose(std::optional<std::string> id) {
    q_.async([this, alive = aliveToken_, id = std::move(id)] {
        if (!alive.lock()) return;
        chosen_ = id;
        // Reports at once, with no console if the chosen one is not known yet, so the listener
        // need not wait for the next announcement.
        reportChosen();
    });
}

// Touches no console state itself, so the discovery thread can call it. If ten announcements
// arrive before the task runs, the first put queues it and the other nine only add to the inbox.
void ConsoleDiscovery::receive(WOI::Announce announce, std::optional<std::string> sender) {
    // One task takes in everything heard until it runs.
    if (!inbox_.put({std::move(announce), std::move(sender)})) return;
    q_.async([this, alive = aliveToken_] {
        if (alive.lock()) handleAnnouncements(inbox_.take());
    });
}

void ConsoleDiscovery::forgetConsoles() {
    q_.async([this, alive = aliveToken_] {
        if (!alive.lock()) return;
        // chosen_ survives: the chosen console is reported as absent now and again as present when
        // it is next heard.
        consoles_.clear();
        sources_.clear();
        publishConsoles();
        reportChosen();
    });
}

// Only sets a flag and does not wake the thread, so the rescan happens on the loop's next round.
void ConsoleDiscovery::rescan() { rescanNow_ = true; }

void ConsoleDiscovery::discoveryLoop(const std::stop_token& stop) {
    std::vector<std::uint8_t> buffer(datagramLimit);
    std::vector<int> discovery;
    std::optional<Clock::time_point> lastInterfaceScan;
    std::optional<Clock::time_point> lastPrune;
    std::vector<pollfd> watched;
    while (!stop.stop_requested()) {
        Clock::time_point now = now_();
        // The exchange stands first so that a request is always consumed, even when a scan is due
        // anyway; otherwise the same request would cause a second scan one round later.
        if (rescanNow_.exchange(false) || !lastInterfaceScan || now - *lastInterfaceScan > rescanEvery) {
            // Reopening is how interfaces that have come up since, and a newly selected adapter,
            // are picked up.
            closeAll(discovery);
            discovery = openDiscoverySockets(port_);
            lastInterfaceScan = now;
        }
        // Without sockets this is the pause before the next try.
        watched.clear();
        for (const int sock : discovery) watched.push_back({sock, POLLIN, 0});
        // The event goes last so that watched[i] belongs to discovery[i] in the loop below.
        watched.push_back({wakeEvent_, POLLIN, 0});
        if (poll(watched.data(), watched.size(), waitMilliseconds) > 0) {
            for (std::size_t i = 0; i < discovery.size(); ++i) {
                if ((watched[i].revents & POLLIN) == 0) continue;
                sockaddr_storage from{};
                socklen_t fromLength = sizeof from;
                // One datagram is read per socket and round; if more are waiting, the next poll
                // returns immediately.
                const ssize_t got = recvfrom(discovery[i], buffer.data(), buffer.size(), 0,
                                             reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (got <= 0) continue;
                auto announce = WOI::announce(std::span(buffer.data(), static_cast<std::size_t>(got)));
                if (announce) receive(std::move(*announce), numericHost(from, fromLength));
            }
        }
        // Once a second, however many announcements wake the thread.
        now = now_();
        if (!lastPrune || now - *lastPrune >= pruneEvery) {
            lastPrune = now;
            q_.async([this, alive = aliveToken_] {
                if (alive.lock()) pruneConsoles();
            });
        }
    }
    closeAll(discovery);
}

void ConsoleDiscovery::handleAnnounce(const WOI::Announce& announce, const std::optional<std::string>& sender) {
    if (takeIn(announce, sender)) publishConsoles();
}

void ConsoleDiscovery::handleAnnouncements(const std::vector<AnnouncementInbox::Heard>& heard) {
    bool changed = false;
    // |= with the call on its right takes in every announcement, even after one has already
    // changed the list.
    for (const auto& [announce, sender] : heard) changed |= takeIn(announce, sender);
    if (changed) publishConsoles();
}

// Merges one announcement into the maps and returns whether the console's published data changed.
// A newer lastSeen alone does not count, so a console that merely repeats itself causes no
// publication.
bool ConsoleDiscovery::takeIn(const WOI::Announce& announce, const std::optional<std::string>& sender) {
    // A full list takes in no newcomer but the chosen console: the consoles known keep their place.
    auto found = consoles_.find(announce.id);
    // With nothing chosen, the last comparison is true for every id, so a full list then refuses
    // all newcomers. This comes before sources_ is touched, so a refused console leaves no entry
    // there.
    if (found == consoles_.end() && consoles_.size() >= keepAtMost && announce.id != chosen_) return false;

    const Clock::time_point now = now_();
    auto& senders = sources_[announce.id];
    // Old senders are dropped before the endpoints are built, so an address no longer heard from
    // loses its place among the senders.
    std::erase_if(senders, [&](const auto& entry) { return now - entry.second >= forgetAfter; });
    if (sender) {
        // A sender heard on another interface than the selected adapter is not a way to reach it.
        const auto percent = sender->find('%');
        const auto selected = LV1Net::selectedAdapter();
        // With eth0 selected, a sender ending in %eth1 is left out and one ending in %eth0 kept. A
        // sender without a scope, such as an IPv4 one, is always kept.
        if (percent == std::string::npos || !selected || sender->substr(percent + 1) == *selected) {
            senders[*sender] = now;
        }
    }

    std::vector<std::string> endpoints;
    for (const auto& entry : senders) endpoints.push_back(entry.first);
    // Addresses that packets really came from go first, IPv6 ahead of IPv4; the addresses the
    // console merely claims follow. The colon tells the families apart.
    std::stable_partition(endpoints.begin(), endpoints.end(),
                          [](const std::string& address) { return address.find(':') != std::string::npos; });
    for (const std::string& address : announce.addresses) {
        // A link-local address is of use only together with its interface, so a link-local IPv6
        // endpoint comes from the sender's scoped text instead. Addresses already listed as
        // senders are not repeated.
        if (startsWithLinkLocalIPv6(address) || address.starts_with("169.254.") || senders.contains(address)) continue;
        endpoints.push_back(address);
    }

    bool changed = true;
    if (found == consoles_.end()) {
        // The endpoints are copied here because the common assignments below still move from them;
        // those also fill in the macs left empty here.
        found = consoles_.emplace(announce.id, LV1Console{announce.id, announce.name, announce.port, endpoints, now, {}}).first;
    } else {
        // The comparison must come before the assignments below overwrite the known values.
        const LV1Console& known = found->second;
        changed = known.name != announce.name || known.port != announce.port || known.endpoints != endpoints ||
                  known.macs != announce.macs;
    }
    LV1Console& console = found->second;
    console.name = announce.name;
    console.port = announce.port;
    console.endpoints = std::move(endpoints);
    console.macs = announce.macs;
    console.lastSeen = now;

    // Reported on every announcement, changed or not, so the listener also gets the new lastSeen.
    if (announce.id == chosen_) reportChosen();
    return changed;
}

void ConsoleDiscovery::pruneConsoles() {
    const Clock::time_point now = now_();
    const auto silent = [&](Clock::time_point lastSeen) { return now - lastSeen >= forgetAfter; };
    // Noted before the erase, so that the loss of the chosen console is reported once, and not on
    // every prune while it stays away.
    const bool hadChosen = chosen_ && consoles_.contains(*chosen_);
    const auto gone = std::erase_if(consoles_, [&](const auto& entry) { return silent(entry.second.lastSeen); });
    // The senders go with them, so that ever new console ids cannot make the map grow forever.
    for (auto& entry : sources_) {
        std::erase_if(entry.second, [&](const auto& sender) { return silent(sender.second); });
    }
    std::erase_if(sources_, [](const auto& entry) { return entry.second.empty(); });
    // Senders that expired alone publish nothing; the endpoints are rebuilt at the console's next
    // announcement.
    if (gone == 0) return;
    publishConsoles();
    if (hadChosen && !consoles_.contains(*chosen_)) reportChosen();
}

void ConsoleDiscovery::reportChosen() {
    if (!chosen_ || !onChosen) return;
    const auto found = consoles_.find(*chosen_);
    // An empty optional tells the listener that the chosen console is not known at present.
    onChosen(*chosen_, found == consoles_.end() ? std::nullopt : std::optional(found->second));
}

void ConsoleDiscovery::publishConsoles() {
    std::vector<LV1Console> list;
    list.reserve(consoles_.size());
    for (const auto& entry : consoles_) list.push_back(entry.second);
    // Consoles of the same name keep the order they have in the map.
    std::stable_sort(list.begin(), list.end(), [](const LV1Console& a, const LV1Console& b) { return a.name < b.name; });
    if (!onConsoles) return;
    // The task owns copies of the callback and the list and uses nothing of this object, so it
    // needs no alive token.
    MainQueue::async([callback = onConsoles, list = std::move(list)] { callback(list); });
}

}  // namespace tickwell
