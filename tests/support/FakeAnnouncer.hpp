#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/WOIAnnounce.hpp"
#include "console/WOIMessage.hpp"

namespace tickwell::testkit {

// Sends "/zDNS" announcements as a console does, once or repeatedly, to the discovery groups
// out of chosen interfaces (or to a plain address). Its sockets belong to the network namespace
// of the thread that creates it, so tests make it inside the namespace of the console side.
class FakeAnnouncer {
public:
    struct Destination {
        std::string address;        // a group (224.0.0.251, ff02::fb) or a plain address
        std::string interfaceName;  // the interface a group is sent out of; empty for a plain address
        std::uint16_t port = WOI::discoveryPort;
    };

    explicit FakeAnnouncer(std::vector<Destination> destinations);
    ~FakeAnnouncer();
    FakeAnnouncer(const FakeAnnouncer&) = delete;
    FakeAnnouncer& operator=(const FakeAnnouncer&) = delete;

    // One datagram to every destination.
    void announceOnce(const WOI::Message& announcement);
    // Announces now and then every `interval` until stop() (or another start()).
    void start(WOI::Message announcement, std::chrono::milliseconds interval);
    void stop();

    // An announcement of our service: "/zDNS" [service type, id, 0, name, port, texts...]; the
    // texts are addresses or MAC texts.
    static WOI::Message announcement(const std::string& id, const std::string& name, std::int32_t port,
                                     const std::vector<std::string>& texts);

private:
    struct Target {
        int socket;
        std::vector<std::uint8_t> address;  // a sockaddr of the socket's family
    };
    std::vector<Target> targets_;
    std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread repeater_;
};

}  // namespace tickwell::testkit
