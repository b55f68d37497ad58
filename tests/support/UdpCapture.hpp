#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tickwell::testkit {

// A UDP socket on 127.0.0.1 at a port of the system's choosing (or at `port`) that records every
// datagram it receives with the host time (CLOCK_MONOTONIC nanoseconds) at which it arrived: the kernel's
// time stamp, so that a late wake-up of the receiving thread does not count.
class UdpCapture {
public:
    struct Datagram {
        std::uint64_t host = 0;
        std::vector<std::uint8_t> bytes;
    };

    explicit UdpCapture(std::uint16_t port = 0) : sock_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t length = sizeof address;
        const int on = 1;
        if (sock_ < 0 || setsockopt(sock_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0 || bind(sock_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot open a loopback UDP socket");
        }
        address_ = address;
        thread_ = std::jthread([this](std::stop_token stop) { receive(stop); });
    }

    ~UdpCapture() {
        thread_.request_stop();
        thread_.join();
        close(sock_);
    }

    UdpCapture(const UdpCapture&) = delete;
    UdpCapture& operator=(const UdpCapture&) = delete;

    // Where to send: 127.0.0.1 and the port.
    const sockaddr_in& address() const { return address_; }

    std::vector<Datagram> received() const {
        std::lock_guard guard(mutex_);
        return received_;
    }
    std::size_t count() const {
        std::lock_guard guard(mutex_);
        return received_.size();
    }

private:
    void receive(const std::stop_token& stop) {
        std::vector<std::uint8_t> buffer(65536);
        pollfd ready{sock_, POLLIN, 0};
        while (!stop.stop_requested()) {
            if (poll(&ready, 1, 20) <= 0) continue;
            iovec data{buffer.data(), buffer.size()};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            msghdr message{};
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t size = recvmsg(sock_, &message, 0);
            if (size < 0) continue;
            // The kernel stamps with the real-time clock; both clocks advance together.
            std::int64_t host = nanos(CLOCK_MONOTONIC);
            if (const cmsghdr* stamp = CMSG_FIRSTHDR(&message); stamp != nullptr && stamp->cmsg_type == SCM_TIMESTAMPNS) {
                timespec arrived{};
                std::memcpy(&arrived, CMSG_DATA(stamp), sizeof arrived);
                host = arrived.tv_sec * 1'000'000'000 + arrived.tv_nsec + monotonicMinusRealTime();
            }
            std::lock_guard guard(mutex_);
            received_.push_back({static_cast<std::uint64_t>(host), {buffer.begin(), buffer.begin() + size}});
        }
    }

    // The distance between the two clocks, from the closest of a few readings: on a busy machine
    // the thread may be preempted between two readings, which would move it by as much.
    static std::int64_t monotonicMinusRealTime() {
        std::int64_t best = 0;
        std::int64_t narrowest = INT64_MAX;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::int64_t before = nanos(CLOCK_REALTIME);
            const std::int64_t monotonic = nanos(CLOCK_MONOTONIC);
            const std::int64_t after = nanos(CLOCK_REALTIME);
            if (after - before < narrowest) {
                narrowest = after - before;
                best = monotonic - (before + (after - before) / 2);
            }
        }
        return best;
    }

    static std::int64_t nanos(clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }

    int sock_;
    sockaddr_in address_{};
    mutable std::mutex mutex_;
    std::vector<Datagram> received_;
    std::jthread thread_;
};

}  // namespace tickwell::testkit
