/*
 * Sends one encoded message as a UDP datagram to a fixed list of destinations, either once or from
 * a repeating thread. The constructor turns each destination into a socket and a ready socket
 * address, so sending needs no lookups. The repeating thread ends through stopping_ and
 * stopSignal_, and the destructor joins it before closing the sockets it sends on.
 */
#include "FakeAnnouncer.hpp"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "console/WOI.hpp"

namespace tickwell::testkit {

FakeAnnouncer::FakeAnnouncer(std::vector<Destination> destinations) {
    for (const Destination& destination : destinations) {
        const unsigned interfaceIndex =
            destination.interfaceName.empty() ? 0 : if_nametoindex(destination.interfaceName.c_str());
        // if_nametoindex returns 0 for an unknown name, and 0 also stands here for no chosen
        // interface, so the name must be tested too.
        if (!destination.interfaceName.empty() && interfaceIndex == 0) {
            throw std::runtime_error("the fake announcer finds no interface " + destination.interfaceName);
        }
        sockaddr_in ipv4{};
        sockaddr_in6 ipv6{};
        Target target{-1, {}};
        if (inet_pton(AF_INET, destination.address.c_str(), &ipv4.sin_addr) == 1) {
            ipv4.sin_family = AF_INET;
            ipv4.sin_port = htons(destination.port);
            target.socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (interfaceIndex != 0) {
                ip_mreqn out{};
                out.imr_ifindex = static_cast<int>(interfaceIndex);
                setsockopt(target.socket, IPPROTO_IP, IP_MULTICAST_IF, &out, sizeof out);
            }
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ipv4);
            target.address.assign(bytes, bytes + sizeof ipv4);
        } else if (inet_pton(AF_INET6, destination.address.c_str(), &ipv6.sin6_addr) == 1) {
            ipv6.sin6_family = AF_INET6;
            ipv6.sin6_port = htons(destination.port);
            // A link-local address such as ff02::fb is ambiguous without a scope that names its
            // interface.
            ipv6.sin6_scope_id = interfaceIndex;
            target.socket = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            setsockopt(target.socket, IPPROTO_IPV6, IPV6_MULTICAST_IF, &interfaceIndex, sizeof interfaceIndex);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&ipv6);
            target.address.assign(bytes, bytes + sizeof ipv6);
        } else {
            throw std::runtime_error("the fake announcer cannot read the address " + destination.address);
        }
        targets_.push_back(std::move(target));
    }
}

FakeAnnouncer::~FakeAnnouncer() {
    stop();
    for (const Target& target : targets_) ::close(target.socket);
}

void FakeAnnouncer::announceOnce(const WOI::Message& announcement) {
    const WOI::Bytes datagram = WOI::encode(announcement);
    for (const Target& target : targets_) {
        sendto(target.socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(target.address.data()),
               static_cast<socklen_t>(target.address.size()));
    }
}

void FakeAnnouncer::start(WOI::Message announcement, std::chrono::milliseconds interval) {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier repetition
    // is joined first. After that no thread reads stopping_, and it can be reset without the lock.
    stop();
    stopping_ = false;
    repeater_ = std::thread([this, announcement = std::move(announcement), interval] {
        // The wait releases the lock but sending keeps it, so stop() can set the flag only between
        // rounds and its signal cannot be missed.
        std::unique_lock lock(mutex_);
        do {
            announceOnce(announcement);
        } while (!stopSignal_.wait_for(lock, interval, [&] { return stopping_; }));
    });
}

void FakeAnnouncer::stop() {
    // Covers a repeater that was never started or is already joined, as when the destructor
    // follows an explicit stop().
    if (!repeater_.joinable()) return;
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    repeater_.join();
}

WOI::Message FakeAnnouncer::announcement(const std::string& id, const std::string& name, std::int32_t port,
                                         const std::vector<std::string>& texts) {
    std::vector<WOI::Arg> args{std::string(WOI::serviceType), id, std::int32_t{0}, name, port};
    for (const std::string& text : texts) args.emplace_back(text);
    return WOI::Message("/zDNS", std::move(args));
}

}  // namespace tickwell::testkit
