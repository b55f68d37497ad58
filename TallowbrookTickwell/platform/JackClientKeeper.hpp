#pragma once

#include <jack/types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioPort.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {

// One port of ours as its owner wants it (AudioPort), shared with the JACK thread.
struct JackPortWish {
    JackPortWish(std::string name, bool playback, std::string type)
        : name(std::move(name)), playback(playback), type(std::move(type)) {}

    const std::string name;
    const bool playback;
    const std::string type;

    // The port on the running server, for the real-time cycle; null while there is none.
    std::atomic<jack_port_t*> live = nullptr;

    // Under the keeper's lock.
    bool wanted = false;
    bool gone = false;  // its AudioPort went: dropped once let go
    std::vector<std::string> peers;
    std::uint64_t wishes = 0;  // grows with every wish: a new one drops the connections not asked for
    std::optional<AudioPort::Failure> failure;

    // The JACK thread's own.
    jack_port_t* made = nullptr;
    std::uint64_t served = 0;  // the wish whose other connections were dropped
};

// The life of the program's one JACK client, on a thread of its own, "tallowbrook.jack". Every
// libjack call that can wait on a server runs there: opening and closing the client, making,
// connecting and letting go of our ports, listing the graph. A server that dies, hangs or comes
// back never holds up the thread that asked for something; it reads the graph as last published
// and records its wishes, which the JACK thread carries out on every server that comes.
//
// The thread opens the client once a second while no server answers, and tries again what
// failed once a second. A client whose server went away is closed on a thread of its own and
// left behind when that does not end within `closeLimit` (libjack has been seen to hang there;
// the program then carries on without waiting for it).
//
// Locks: `mutex_` (the wishes, the graph, the change handlers) is held only to copy or store,
// never across a call into libjack or a handler. The real-time cycle takes no lock: it reads the
// processors and each port's `live` atomically. Shared (shared_from_this) by the AudioSystem,
// the ports and a closing client's thread, so that a client left behind still finds its keeper.
class JackClientKeeper : public std::enable_shared_from_this<JackClientKeeper> {
public:
    static constexpr auto closeLimit = std::chrono::seconds(2);
    static constexpr auto lookInterval = std::chrono::seconds(1);

    explicit JackClientKeeper(std::string clientName);
    ~JackClientKeeper();
    JackClientKeeper(const JackClientKeeper&) = delete;
    JackClientKeeper& operator=(const JackClientKeeper&) = delete;

    void start();
    // Closes the client and stops: true when that ended within `limit`.
    bool stop(std::chrono::milliseconds limit);

    AudioSystem::Graph graph() const;
    double sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

    void add(AudioSystem::Processor& processor, AudioSystem::Stage stage);
    void remove(AudioSystem::Processor& processor);

    void setOnChange(std::function<void(AudioSystem::Change)> handler);
    void setOnPortsChange(std::function<void()> handler);

    // The ports' side (AudioPort).
    std::shared_ptr<JackPortWish> addPort(std::string name, bool playback, std::string type);
    void wish(JackPortWish& port, bool wanted, std::vector<std::string> peers);
    void dropPort(JackPortWish& port);
    std::optional<AudioPort::Failure> failure(const JackPortWish& port) const;

private:
    static constexpr std::size_t maxProcessors = 8;
    using ChangeHandler = std::function<void(AudioSystem::Change)>;
    struct Session;

    // The JACK thread's work.
    void wake();
    void keep();
    bool openClient();
    void dropClient();
    void closeClient(std::unique_ptr<Session> session);
    // Whether a port came, went or failed otherwise than before.
    bool servePorts();
    // Makes the port, connects its peers and, for a new wish, drops the connections not asked for.
    std::optional<AudioPort::Failure> serve(JackPortWish& port, const std::vector<std::string>& peers, std::uint64_t wish);
    void letGo(JackPortWish& port);
    // Stores the graph and tells of it when it or our ports changed.
    void publish(AudioSystem::Graph graph, bool portsChanged);
    std::vector<std::shared_ptr<JackPortWish>> portsNow() const;
    AudioSystem::Graph listed() const;
    AudioSystem::Graph missing(int status) const;

    // libjack's threads.
    static int process(jack_nframes_t frames, void* session);
    static void runCycle(const Session& session, jack_nframes_t frames) noexcept;
    void serverLost(const Session& session);
    void notify(AudioSystem::Change change);

    const std::string clientName_;

    mutable std::mutex mutex_;  // guards the fields below up to the processors
    std::vector<std::shared_ptr<JackPortWish>> ports_;
    AudioSystem::Graph graph_;
    std::shared_ptr<ChangeHandler> onChange_;
    std::shared_ptr<std::function<void()>> onPortsChange_;

    std::array<std::atomic<AudioSystem::Processor*>, maxProcessors> processors_{};
    std::atomic<std::uint64_t> cyclesEntered_ = 0;
    std::atomic<std::uint64_t> cyclesLeft_ = 0;

    std::atomic<bool> started_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> wakePending_ = false;
    std::atomic<const Session*> current_ = nullptr;  // the session whose loss counts
    std::atomic<bool> serverLost_ = false;
    std::atomic<double> sampleRate_ = 0;

    // The JACK thread's own.
    std::unique_ptr<Session> session_;
    std::vector<jack_port_t*> idle_;  // let go, kept until the client closes
    std::uint64_t generation_ = 0;
    bool failing_ = false;  // a port's wish failed: tried again on the next look

    SerialQueue queue_{"tallowbrook.jack"};
    SerialQueue::Timer look_;
};

}  // namespace tickwell
