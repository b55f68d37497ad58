#pragma once

#include <jack/types.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tickwell {

// The program's one JACK client, "Tallowbrook Tickwell", shared by every audio and MIDI object.
// A device is another client's group of audio ports, its channels are those ports, and the
// sample rate is the server's. The client is opened on first use and never starts a server.
//
// A port is never unregistered while the client is open: libjack's notification thread walks the
// client's list of ports (jackd's latency notifications) while an unregistering thread removes
// from it, which crashes now and then. A port let go is disconnected and kept for the next user
// of its name; every port goes with the client, which is deactivated before it is closed.
class AudioSystem {
public:
    static constexpr const char* programClient = "Tallowbrook Tickwell";

    // One process cycle of the JACK graph.
    struct Cycle {
        std::uint32_t frames = 0;
        std::uint64_t hostFirst = 0;  // host time of the cycle's first sample
        double sampleRate = 0;
        // JACK's frame time of the cycle's first sample: it moves on over cycles that the server
        // skipped (xruns), which the number of samples seen does not. Wraps around.
        std::uint32_t frameTime = 0;
    };

    // Work done in every process cycle, on JACK's real-time thread.
    class Processor {
    public:
        virtual void process(const Cycle& cycle) noexcept = 0;

    protected:
        ~Processor() = default;
    };

    struct Device {
        std::string name;                // the client's name
        std::uint64_t id = 0;            // the client's UUID: new each time the client starts
        std::vector<std::string> ports;  // full port names, in JACK's order
    };

    // What the program listens to for device changes.
    enum class Change { devices, sampleRate, bufferSize };

    // `clientName`: the name asked of JACK (tests run several programs' worth side by side).
    explicit AudioSystem(std::string clientName = programClient);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens and activates the client unless it is open: 0, or the JACK status of the failure.
    int open();
    // The server's sample rate; 0 while no client is open.
    double sampleRate() const;
    // Clients with audio ports to read from (`playback` false) or to play into (`playback`
    // true), ours left out; empty when no server can be reached.
    std::vector<Device> devices(bool playback);
    // Full names of other clients' ports of `type` to play into (`playback` true: their inputs)
    // or to read from, in JACK's order; empty when no server can be reached.
    std::vector<std::string> ports(const char* type, bool playback);

    // Ports of our client; `playback` ports carry data of `type` out of it. A port of that name
    // let go before is handed out again.
    jack_port_t* registerPort(const std::string& name, bool playback, const char* type = JACK_DEFAULT_AUDIO_TYPE);
    // Lets `port` go: it is disconnected and kept, unused, until the client closes.
    void releasePort(jack_port_t* port);
    // 0 when connected (also when it already was), else JACK's error code.
    int connect(const std::string& source, const std::string& destination);
    // 0 when no longer connected, else JACK's error code.
    int disconnect(const std::string& source, const std::string& destination);

    // Where a processor runs in the cycle: every reader before every player, so that what the
    // readers make of a cycle's input (the frames read from it) can still play in that cycle.
    enum class Stage { read, play };

    // Runs `processor` in every cycle from now on (the program has a handful; a ninth is a
    // programming error and throws std::logic_error).
    void add(Processor& processor, Stage stage = Stage::play);
    // No cycle runs `processor` after this returns (a cycle in progress is waited for).
    void remove(Processor& processor);

    // Called on the main queue after JACK reports a change; replaces the previous handler.
    void setOnChange(std::function<void(Change)> handler);
    // Called on the main queue after ports came, went or were renamed, the server went away or a
    // client was opened on a server (the first, or one that came after a server went away):
    // the MIDI side's own handler, so that it never replaces the device handler. An empty
    // handler removes it.
    void setOnPortsChange(std::function<void()> handler);

private:
    static constexpr std::size_t maxProcessors = 8;
    using Handler = std::function<void(Change)>;

    static int processCallback(jack_nframes_t frames, void* self);
    // The server went away: jackd tells the info handler, PipeWire's libjack only the plain one.
    void serverLost();
    void notify(Change change);
    void close();

    const std::string clientName_;
    mutable std::mutex mutex_;  // guards the client's life, the port count and the idle ports
    jack_client_t* client_ = nullptr;
    std::atomic<bool> serverGone_ = false;
    int ports_ = 0;  // ports in use
    std::vector<jack_port_t*> idlePorts_;  // let go, kept until the client closes
    // Taken by JACK's notification thread, so never held across a call into JACK.
    std::mutex handlerMutex_;
    std::shared_ptr<Handler> onChange_;
    std::shared_ptr<std::function<void()>> onPortsChange_;

    std::array<std::atomic<Processor*>, maxProcessors> processors_{};
    std::atomic<std::uint64_t> cyclesEntered_ = 0;
    std::atomic<std::uint64_t> cyclesLeft_ = 0;
};

}  // namespace tickwell
