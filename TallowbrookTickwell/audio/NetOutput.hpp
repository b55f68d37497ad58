#pragma once

#include <netinet/in.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

#include "audio/SampleClock.hpp"
#include "platform/NamedThread.hpp"
#include "time/FrameTick.hpp"
#include "time/NetStatus.hpp"

namespace tickwell {

// Sends every output frame as an Art-Net ArtTimeCode packet and an OSC time message, each at the
// host time at which its frame begins, from one UDP socket (broadcast allowed). Frames wait in a
// fixed ring for the serial queue "tallowbrook.net", a thread of that name that builds and sends
// their packets in frame order (with the OSC address pattern then in force), so the IO thread
// that hands them over neither allocates nor waits for the network. The queue runs at real-time
// priority where the system allows it, so a loaded machine does not make the packets late. The last send error of each
// output is kept for display.
class NetOutput {
public:
    static constexpr int artNetPort = 6454;  // where Art-Net targets listen
    static constexpr std::size_t maxWaiting = 64;  // frames queued at most; more are dropped

    // What the user chose, as the controller checked it.
    struct Targets {
        std::optional<sockaddr_in> art;  // none: Art-Net off
        std::optional<sockaddr_in> osc;  // none: OSC off
        std::string oscAddress;          // the OSC address pattern
        bool artIPOK = false;            // the Art-Net address was accepted
        bool oscIPOK = false;            // the OSC address and pattern were accepted
        bool artOn = false;              // a switched-off output forgets its last error
        bool oscOn = false;
    };

    // Opens the socket (a failure shows as the errno of every send) and starts the queue.
    NetOutput();
    ~NetOutput();
    NetOutput(const NetOutput&) = delete;
    NetOutput& operator=(const NetOutput&) = delete;

    void setTargets(const Targets& targets);
    NetStatus status() const;

    // Queues one output frame for its start time, h(startSample); nothing when both outputs
    // are off. Real-time safe.
    void sendNetFrame(const FrameTick& frame, const SampleClock& clock);

private:
    struct Frame {
        std::uint64_t due = 0;
        FrameTick tick;
        std::optional<sockaddr_in> art;
        std::optional<sockaddr_in> osc;
    };

    void run(std::stop_token stop);
    void send(const Frame& frame);
    // 0, or the errno of the failed send.
    std::int32_t sendTo(const sockaddr_in& target, const void* data, std::size_t size) const;

    const int sock_;

    mutable std::mutex mutex_;  // guards the fields below; held only to copy or store them
    std::optional<sockaddr_in> art_;
    std::optional<sockaddr_in> osc_;
    std::string oscAddress_;
    NetStatus st_;
    std::array<Frame, maxWaiting> waiting_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;

    std::counting_semaphore<maxWaiting + 1> ready_{0};  // one per waiting frame, one to stop
    std::condition_variable_any wait_;                  // for a frame's time, or a stop
    NamedThread queue_;
};

}  // namespace tickwell
