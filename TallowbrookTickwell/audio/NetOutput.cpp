/*
 * Hands frames from the caller's thread to a sender thread through a ring guarded by mutex_, with
 * ready_ counting what waits in it. sendNetFrame stores each frame with its due time and the
 * targets then in force; run takes the oldest, sleeps until it is due and passes it to send, which
 * builds and sends the packets without holding the lock. Send errors go back into st_ for status
 * to copy.
 */
#include "audio/NetOutput.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/RealTimePriority.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {

namespace {

int openSocket() {
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock >= 0) {
        const int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    return sock;
}

}  // namespace

// queue_ is declared last, so the members run uses are constructed before its thread starts.
NetOutput::NetOutput()
    : sock_(openSocket()), queue_("tallowbrook.net", [this](std::stop_token stop) { run(std::move(stop)); }) {}

// The stop request must come before the release: run, woken from acquire, then finds the stop set
// instead of reading an empty ring. The socket is closed only after the join, when no send can
// still use it.
NetOutput::~NetOutput() {
    queue_.requestStop();  // also wakes a wait for a frame's time
    ready_.release();
    queue_.join();
    if (sock_ >= 0) ::close(sock_);
}

void NetOutput::setTargets(const Targets& targets) {
    std::lock_guard guard(mutex_);
    art_ = targets.art;
    osc_ = targets.osc;
    oscAddress_ = targets.oscAddress;
    st_.artIPOK = targets.artIPOK;
    st_.oscIPOK = targets.oscIPOK;
    if (!targets.artOn) st_.artError = 0;
    if (!targets.oscOn) st_.oscError = 0;
}

NetStatus NetOutput::status() const {
    std::lock_guard guard(mutex_);
    return st_;
}

void NetOutput::sendNetFrame(const FrameTick& frame, const SampleClock& clock) {
    {
        std::lock_guard guard(mutex_);
        // A full ring drops the new frame, not an old one, so the caller never waits for space.
        if ((!art_ && !osc_) || count_ == maxWaiting) return;
        // The slot index wraps: with first_ 62 and count_ 3 the frame goes into slot 65 % 64 = 1.
        waiting_[(first_ + count_) % maxWaiting] = Frame{clock(frame.startSample), frame, art_, osc_};
        ++count_;
    }
    ready_.release();
}

void NetOutput::run(std::stop_token stop) {
    // Packets are due at a frame's start: the machine's load must not hold the sender back.
    // Where real-time scheduling is not allowed, it sends at normal priority.
    RealTimePriority::raiseCurrentThread(RealTimePriority::belowAudio);
    for (;;) {
        ready_.acquire();
        Frame frame;
        {
            std::unique_lock lock(mutex_);
            // The token may be the destructor's, with no frame behind it, so the stop is tested
            // before the ring is read.
            if (stop.stop_requested()) return;
            frame = waiting_[first_];
            first_ = (first_ + 1) % maxWaiting;
            --count_;
            // The host clock is the steady clock's own (CLOCK_MONOTONIC).
            const std::chrono::steady_clock::time_point due{std::chrono::nanoseconds(frame.due)};
            // The predicate is constantly false, so notifications and spurious wakes do not end
            // the wait, only the due time or a stop. The lock is released meanwhile, and a due
            // time already past returns at once.
            wait_.wait_until(lock, stop, due, [] { return false; });
            if (stop.stop_requested()) return;
        }
        send(frame);
    }
}

void NetOutput::send(const Frame& frame) {
    const FrameTick& tick = frame.tick;
    if (frame.art) {
        const NetPackets::ArtTimeCode packet = NetPackets::artNet(tick.tc, tick.rate);
        const std::int32_t error = sendTo(*frame.art, packet.data(), packet.size());
        std::lock_guard guard(mutex_);
        // A successful send stores 0 and so clears the error of an earlier one.
        st_.artError = error;
    }
    if (frame.osc) {
        std::string pattern;
        {
            // The pattern is copied under the lock because setTargets may replace the string while
            // the message is being built.
            std::lock_guard guard(mutex_);
            pattern = oscAddress_;
        }
        const std::vector<std::uint8_t> message = NetPackets::osc(pattern, tick.tc.text(tick.rate.isDrop()));
        const std::int32_t error = sendTo(*frame.osc, message.data(), message.size());
        std::lock_guard guard(mutex_);
        st_.oscError = error;
    }
}

std::int32_t NetOutput::sendTo(const sockaddr_in& target, const void* data, std::size_t size) const {
    const ssize_t sent = sendto(sock_, data, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    return sent < 0 ? errno : 0;
}

}  // namespace tickwell
